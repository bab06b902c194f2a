/*
  The genre catalogue a new library starts with: 15 groups, 109 genres and 363 alternative
  codes, in this order. INSERT_GENRE links a book by its genre code or by an alternative code,
  and the import writes the Russian name into the book's genre list.

  This file is UTF-8; the program sends each statement in code page 1251, the bytes a library
  keeps. Running it through isql would store UTF-8 bytes instead.

  Two alternative codes are stored under another group than their genre's (teens_sf under sf,
  teens_literature under prose), outdoors_conservation maps onto two genres, and ref_dict maps
  onto itself.
*/

/* Groups: GRGENREID, NAME, ENGNAME */
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('sf', 'Фантастика, Фэнтэзи', 'SF, Fantasy');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('detective', 'Детективы, Боевики', 'Detectives, Thrillers');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('prose', 'Проза', 'Prose');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('love', 'Любовные романы', 'Romance');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('adventure', 'Приключения', 'Adventure');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('children', 'Детское', 'Children''s');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('poetry', 'Поэзия, Драматургия', 'Poetry, Dramaturgy');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('antique', 'Старинное', 'Antique');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('science', 'Наука, Образование', 'Science, Education');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('computers', 'Компьютеры', 'Computers');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('reference', 'Справочники', 'Reference');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('nonfiction', 'Документальное', 'Nonfiction');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('religion', 'Религия', 'Religion');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('humor', 'Юмор', 'Humor');
INSERT INTO GRGENRE (GRGENREID, NAME, ENGNAME) VALUES ('home', 'Дом, Семья', 'Home, Family');

/* Genres: GRGENREID, GENREID, RUSNAME, ENGNAME */
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_history', 'Альтернативная история', 'Alternative history');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_action', 'Боевая Фантастика', 'Action SF');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_epic', 'Эпическая Фантастика', 'Epic SF');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_heroic', 'Героическая фантастика', 'Heroic SF');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'sf_detective', 'Детективная Фантастика', 'Detective SF');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_cyberpunk', 'Киберпанк', 'Cyberpunk');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_space', 'Космическая Фантастика', 'Space SF');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_social', 'Социальная фантастика', 'Social SF');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_horror', 'Ужасы и Мистика', 'Horror & Mystic');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_humor', 'Юмористическая фантастика', 'Humor SF');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf_fantasy', 'Фэнтези', 'Fantasy');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('sf', 'sf', 'Научная Фантастика', 'Science Fiction');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('children', 'child_sf', 'Детская Фантастика', 'Science Fiction for Kids');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_classic', 'Классический Детектив', 'Classical Detective');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_police', 'Полицейский Детектив', 'Police Stories');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_action', 'Боевики', 'Action');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_irony', 'Иронический Детектив', 'Ironical Detective');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_history', 'Исторический Детектив', 'Historical Detective');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_espionage', 'Шпионский Детектив', 'Espionage Detective');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_crime', 'Криминальный Детектив', 'Crime Detective');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_political', 'Политический Детектив', 'Political Detective');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_maniac', 'Маньяки', 'Maniacs');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'det_hard', 'Крутой Детектив', 'Hard-boiled Detective');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'thriller', 'Триллеры', 'Thrillers');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('detective', 'detective', 'Детектив', 'Detective');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('children', 'child_det', 'Детские Остросюжетные', 'Detectives & Thrillers');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('love', 'love_detective', 'Остросюжетные Любовные Романы', 'Detective Romance');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('prose', 'prose_classic', 'Классическая Проза', 'Classics Prose');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('prose', 'prose_history', 'Историческая Проза', 'Historical Prose');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('prose', 'prose_contemporary', 'Современная Проза', 'Contemporary Prose');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('prose', 'prose_counter', 'Контркультура', 'Counterculture');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('prose', 'prose_rus_classsic', 'Русская Классика', 'Russian Classics');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('prose', 'prose_su_classics', 'Советская Классика', 'Soviet Classics');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('humor', 'humor_prose', 'Юмористическая Проза', 'Humor Prose');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('children', 'child_prose', 'Детская Проза', 'Prose for Kids');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('love', 'love_contemporary', 'Современные Любовные Романы', 'Contemporary Romance');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('love', 'love_history', 'Исторические Любовные Романы', 'Historical Romance');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('love', 'love_short', 'Короткие Любовные Романы', 'Short Romance');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('love', 'love_erotica', 'Эротика', 'Erotica');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('adventure', 'adv_western', 'Вестерны', 'Western');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('adventure', 'adv_history', 'Исторические Приключения', 'History');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('adventure', 'adv_indian', 'Приключения: Индейцы', 'Indians');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('adventure', 'adv_maritime', 'Морские Приключения', 'Maritime Fiction');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('adventure', 'adv_geo', 'Путешествия и География', 'Travel & Geography');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('adventure', 'adv_animal', 'Природа и Животные', 'Nature & Animals');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('adventure', 'adventure', 'Приключения: Прочее', 'Misk Adventures');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('children', 'child_adv', 'Детские Приключения', 'Adventures for Kids');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('children', 'child_tale', 'Сказки', 'Fairy Tales');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('poetry', 'child_verse', 'Детские Стихи', 'Verses');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('children', 'child_education', 'Детская Образовательная литература', 'Education for Kids');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('children', 'children', 'Детское: Прочее', 'For Kids: Misk');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('poetry', 'poetry', 'Поэзия', 'Poetry');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('poetry', 'dramaturgy', 'Драматургия', 'Dramaturgy');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('humor', 'humor_verse', 'Юмористические Стихи', 'Humor Verses');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('antique', 'antique_ant', 'Античная Литература', 'Antique Literature');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('antique', 'antique_european', 'Европейская Старинная Литература', 'European Literature');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('antique', 'antique_russian', 'Древнерусская Литература', 'Antique Russian Literature');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('antique', 'antique_east', 'Древневосточная Литература', 'Antique East Literature');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('antique', 'antique_myths', 'Мифы. Легенды. Эпос', 'Myths. Legends. Epos');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('antique', 'antique', 'Старинная Литература: Прочее', 'Other Antique');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_history', 'История', 'History');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_psychology', 'Психология', 'Psychology');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_culture', 'Культурология', 'Cultural Science');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('religion', 'sci_religion', 'Религиоведение', 'Religious Studies');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_philosophy', 'Философия', 'Philosophy');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_politics', 'Политика', 'Politics');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_business', 'Деловая литература', 'Business literature');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_juris', 'Юриспруденция', 'Jurisprudence');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_linguistic', 'Языкознание', 'Linguistics');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_medicine', 'Медицина', 'Medicine');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_phys', 'Физика', 'Physics');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_math', 'Математика', 'Mathematics');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_chem', 'Химия', 'Chemistry');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_biology', 'Биология', 'Biology');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'sci_tech', 'Технические', 'Technical');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('science', 'science', 'Научно-образовательная: Прочее', 'Misk Science, Education');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('computers', 'comp_www', 'Интернет', 'Internet');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('computers', 'comp_programming', 'Программирование', 'Programming');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('computers', 'comp_hard', 'Компьютерное Железо', 'Hardware');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('computers', 'comp_soft', 'Программы', 'Software');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('computers', 'comp_db', 'Базы Данных', 'Databases');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('computers', 'comp_osnet', 'ОС и Сети', 'OS & Networking');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('computers', 'computers', 'Компьютеры: Прочее', 'Computers: Misk');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('reference', 'ref_encyc', 'Энциклопедии', 'Encyclopedias');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('reference', 'ref_dict', 'Словари', 'Dictionaries');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('reference', 'ref_ref', 'Справочники', 'Reference');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('reference', 'ref_guide', 'Руководства', 'Guidebooks');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('reference', 'reference', 'Справочная Литература: Прочее', 'Misk References');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('nonfiction', 'nonf_biography', 'Биографии и Мемуары', 'Biography & Memoirs');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('nonfiction', 'nonf_publicism', 'Публицистика', 'Publicism');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('nonfiction', 'nonf_criticism', 'Критика', 'Criticism');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('nonfiction', 'nonfiction', 'Документальное: Прочее', 'Misk Nonfiction');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('nonfiction', 'design', 'Искусство, Дизайн', 'Art, Design');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('religion', 'religion_rel', 'Религия', 'Religion');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('religion', 'religion_esoterics', 'Эзотерика', 'Esoterics');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('religion', 'religion_self', 'Самосовершенствование', 'Self-perfection');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('religion', 'religion', 'Религия и духовность: Прочее', 'Religion: Other');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('humor', 'humor_anecdote', 'Анекдоты', 'Anecdote');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('humor', 'humor', 'Юмор: Прочее', 'Misk Humor');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_cooking', 'Кулинария', 'Cooking');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_pets', 'Домашние Животные', 'Pets');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_crafts', 'Хобби, Ремесла', 'Hobbies & Crafts');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_entertain', 'Развлечения', 'Entertaining');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_health', 'Здоровье', 'Health');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_garden', 'Сад и Огород', 'Garden');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_diy', 'Сделай Сам', 'Do it yourself');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_sport', 'Спорт', 'Sports');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home_sex', 'Эротика, Секс', 'Erotica, Sex');
INSERT INTO GENRE (GRGENREID, GENREID, RUSNAME, ENGNAME) VALUES ('home', 'home', 'Дом и Семья: Прочее', 'Home: Other');

/* Alternative codes: GRGENREID, GENREID, ALTID */
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_history', 'fantasy_alt_hist');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_cyberpunk', 'sf_cyber_punk');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'gay_mystery');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_antology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_british');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_fantasy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_erotic');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_ghosts');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_graphic');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_occult');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_usa');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'horror_vampires');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_horror', 'teens_horror');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_fantasy', 'romance_fantasy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_fantasy', 'romance_sf');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf_fantasy', 'romance_time_travel');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf', 'gaming');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'sf', 'sf_writing');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('sf', 'child_sf', 'teens_sf');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('detective', 'det_police', 'thriller_police');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('detective', 'thriller', 'thriller_mystery');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('detective', 'detective', 'mystery');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('detective', 'sf_detective', 'teens_mysteries');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_books');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_british');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_classics');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_drama');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_essay');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_antology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_saga');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_short');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_usa');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_classic', 'literature_world');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_history', 'literature_history');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_history', 'literature_critic');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_contemporary', 'literature_political');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_contemporary', 'literature_war');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_contemporary', 'ref_writing');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_counter', 'literature_gay');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_rus_classsic', 'literature_rus_classsic');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'prose_su_classics', 'literature_su_classics');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('prose', 'child_prose', 'teens_literature');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_contemporary', 'romance');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_contemporary', 'romance_multicultural');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_contemporary', 'romance_series');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_contemporary', 'romance_anthologies');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_contemporary', 'romance_contemporary');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_contemporary', 'literature_women');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_contemporary', 'romance_romantic_suspense');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_history', 'romance_regency');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_history', 'romance_historical');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('love', 'love_erotica', 'literature_erotica');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_western', 'literature_western');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_maritime', 'literature_sea');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'gay_travel');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'outdoors_travel');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_africa');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_asia');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_australia');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_canada');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_caribbean');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_europe');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_guidebook_series');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_lat_am');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_middle_east');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_polar');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_spec');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_usa');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_rus');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_geo', 'travel_ex_ussr');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adv_animal', 'child_animals');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adventure', 'literature_adv');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('adventure', 'adventure', 'literature_men_advent');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_tale', 'child_3');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_tale', 'literature_fairy');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_prose', 'child_4');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_prose', 'child_9');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_prose', 'child_history');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_prose', 'child_characters');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_adv', 'teens_history');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_adv', 'teens_series');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_education', 'child_edu');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'child_education', 'child_nature');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'children', 'child_art');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'children', 'child_obsessions');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'children', 'child_people');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'children', 'child_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'children', 'child_series');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('children', 'children', 'child_sports');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('poetry', 'poetry', 'literature_poetry');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('poetry', 'dramaturgy', 'performance');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('antique', 'antique_myths', 'nonfiction_folklor');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_africa');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_america');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_ancient');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_asia');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_australia');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_europe');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_study');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_jewish');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_middle_east');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'histor_military');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_military_science');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_russia');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_usa');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'history_world');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'nonfiction_antropology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'science_archaeology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'ref_genealogy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_history', 'science_history_philosophy');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_psychology', 'health_mental');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_psychology', 'health_psy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_psychology', 'science_behavioral_sciences');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_psychology', 'science_psy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_psychology', 'teens_social');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_philosophy', 'nonfiction_philosophy');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_accounting');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_life');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_careers');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_economics');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_finance');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_international');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_professions');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_investing');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_management');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_sales');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_personal_fin');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'biz_small_biz');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'professional_finance');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'professional_management');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_business', 'ref_edu');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_juris', 'nonfiction_law');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_juris', 'professional_law');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_medicine', 'health_aging');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_medicine', 'health_alt_medicine');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_medicine', 'health_cancer');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_medicine', 'professional_medical');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_medicine', 'science_medicine');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_phys', 'science_physics');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_math', 'science_math');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_chem', 'science_chemistry');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'outdoors_birdwatching');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'outdoors_ecology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'outdoors_ecosystems');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'outdoors_env');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'outdoors_fauna');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'outdoors_flora');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'outdoors_nature_writing');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'outdoors_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_biology', 'science_biolog');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_tech', 'professional_enginering');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_tech', 'professional_sci');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'sci_tech', 'science_technology');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_edu');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_gov');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_holidays');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_social_sci');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_ethnology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_gender');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_gerontology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_hum_geogr');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_methodology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_research');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_social_work');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_sociology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_spec_group');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'nonfiction_stat');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'outdoors_resources');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'professional_edu');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'science_agri');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'science_astronomy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'science_earth');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'science_edu');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'science_evolution');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'science_measurement');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'science_eco');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'science_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('science', 'science', 'teens_tech');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'comp_hard', 'comp_hardware');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'comp_soft', 'comp_software');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'comp_osnet', 'comp_microsoft');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'comp_osnet', 'comp_networking');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'comp_osnet', 'comp_os');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'computers', 'child_computers');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'computers', 'compusers');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'computers', 'comp_office');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'computers', 'comp_cert');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'computers', 'comp_games');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'computers', 'comp_sci');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'computers', 'comp_biz');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('computers', 'computers', 'comp_graph');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'ref_encyc', 'ref_encyclopedia');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'ref_dict', 'ref_dict');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'ref_ref', 'ref_almanacs');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'ref_ref', 'ref_careers');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'ref_ref', 'ref_catalogs');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'ref_ref', 'ref_cons_guides');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'ref_ref', 'ref_study_guides');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'ref_guide', 'outdoors_field_guides');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'nonfiction_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'family_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'references');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'ref_etiquette');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'ref_langs');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'ref_fun');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'ref_books');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'ref_quotations');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'ref_words');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('reference', 'reference', 'teens_ref');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'people');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biography');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biogr_arts');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biogr_ethnic');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biogr_family');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biogr_historical');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biogr_leaders');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biogr_professionals');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biogr_sports');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biogr_travel');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'biz_beogr');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'gay_biogr');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'history_gay');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'literature_letters');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonf_biography', 'teens_beogr');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'gay_nonfiction');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_avto');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_crime');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_events');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_politics');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_traditions');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_demography');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_racism');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_emigration');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_philantropy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_transportation');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_true_accounts');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_urban');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'nonfiction_women');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'nonfiction', 'outdoors_conservation');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'design', 'architecture');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'design', 'art');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'design', 'art_instr');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'design', 'artists');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'design', 'fashion');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'design', 'graph_design');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('nonfiction', 'design', 'photography');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'child_religion');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_bibles');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_pravoslavie');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_catholicism');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_living');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_history');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_clergy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_edu');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_evangelism');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_fiction');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_holidays');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_jesus');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_mormonism');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_orthodoxy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'outdoors_conservation');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_protestantism');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_theology');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'chris_devotion');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'literature_religion');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'religion');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'religion_bibles');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'Christianity');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'religion_fiction');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'religion_new_age');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'religion_religious_studies');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'romance_religion');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_rel', 'teens_religion');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_esoterics', 'religion_occult');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion_esoterics', 'religion_spirituality');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion', 'religion_east');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion', 'religion_buddhism');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion', 'religion_earth');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion', 'religion_hinduism');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion', 'religion_islam');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion', 'religion_judaism');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('religion', 'religion', 'religion_other');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('humor', 'humor', 'family_humor');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cooking');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_baking');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_can');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_art');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_drink');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_gastronomy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_meals');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_natura');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_outdoor');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_pro');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_quick');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_regional');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_appliances');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_diet');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_spec');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'cook_veget');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_cooking', 'health_diets');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_crafts', 'home_collect');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_crafts', 'outdoors_hiking');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_crafts', 'outdoors_hunt_fish');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'entertainment');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'entert_comics');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'entert_games');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'entert_humor');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'entert_movies');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'entert_music');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'nonfiction_pop_culture');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'entert_radio');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_entertain', 'entert_tv');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_beauty');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'family_health');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'family_fertility');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'family_parenting');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'family_pregnancy');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'family_special_needs');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_death');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_dideases');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_fitness');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_men');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_nutrition');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_personal');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_recovery');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_ref');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_first_aid');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_self_help');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_health', 'health_women');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_diy', 'home_expert');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_diy', 'home_design');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_diy', 'home_howto');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_diy', 'home_interior_design');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_sport', 'literature_sports');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_sport', 'outdoors_outdoor_recreation');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_sport', 'outdoors_survive');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_sport', 'sport');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_sport', 'teens_health');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_sport', 'teens_school_sports');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_sex', 'health_sex');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home_sex', 'nonfiction_pornography');

INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'gay_parenting');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'home_cottage');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'home_weddings');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'family');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'family_adoption');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'family_aging_parents');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'family_edu');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'family_activities');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'family_relations');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'family_lit_guide');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'women_divorce');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'women_domestic');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'women_child');
INSERT INTO GENREALT (GRGENREID, GENREID, ALTID) VALUES ('home', 'home', 'women_single');
