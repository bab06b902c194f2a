/*
  What the search reads in place of BOOK: a narrow table with a row per book. SEARCHTEXT holds
  the book's series, author list, title and keywords upper-cased and joined by the byte 0x01, so
  that one LIKE over it finds a text in any of the four: a match of a text that holds neither
  0x01 nor a wildcard lies within one of them (the program compares each column on its own as
  well for the other texts). AUTORLIST, SEQUENCE and SEQNUMBER are BOOK's own: the found books
  are put in their usual order here, and only then are their wide BOOK rows read.

  Triggers on BOOK keep the table in step with every insert, update and delete, whoever makes
  them. A library made before the table existed is brought up to date when it is opened: this
  script runs again after whatever an interrupted run left of it is dropped. BOOK_SEARCH_AD is
  made last, in the transaction that commits the rows, so that it marks a completed run.
*/

SET SQL DIALECT 3;

CREATE TABLE BOOK_SEARCH (
  BOOKID      INTEGER NOT NULL,
  AUTORLIST   VARCHAR(254),
  SEQUENCE    VARCHAR(125),
  SEQNUMBER   VARCHAR(4),
  SEARCHTEXT  VARCHAR(736),
  CONSTRAINT PK_BOOK_SEARCH PRIMARY KEY (BOOKID)
);

SET TERM ^ ;

CREATE FUNCTION BOOK_SEARCH_TEXT (
  SEQUENCE   VARCHAR(125),
  AUTORLIST  VARCHAR(254),
  BOOKNAME   VARCHAR(100),
  KEYWORDS   VARCHAR(254))
RETURNS VARCHAR(736)
AS
BEGIN
  RETURN UPPERCASE(COALESCE(SEQUENCE, '')) || ASCII_CHAR(1) || UPPERCASE(COALESCE(AUTORLIST, ''))
         || ASCII_CHAR(1) || UPPERCASE(COALESCE(BOOKNAME, '')) || ASCII_CHAR(1)
         || UPPERCASE(COALESCE(KEYWORDS, ''));
END^

CREATE TRIGGER BOOK_SEARCH_AIU FOR BOOK ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (UPDATING AND NEW.BOOKID IS DISTINCT FROM OLD.BOOKID) THEN
    DELETE FROM BOOK_SEARCH WHERE BOOKID = OLD.BOOKID;
  IF (INSERTING OR NEW.BOOKID IS DISTINCT FROM OLD.BOOKID
      OR NEW.AUTORLIST IS DISTINCT FROM OLD.AUTORLIST
      OR NEW.SEQUENCE IS DISTINCT FROM OLD.SEQUENCE
      OR NEW.SEQNUMBER IS DISTINCT FROM OLD.SEQNUMBER
      OR NEW.BOOKNAME IS DISTINCT FROM OLD.BOOKNAME
      OR NEW.KEYWORDS IS DISTINCT FROM OLD.KEYWORDS) THEN
    UPDATE OR INSERT INTO BOOK_SEARCH (BOOKID, AUTORLIST, SEQUENCE, SEQNUMBER, SEARCHTEXT)
    VALUES (NEW.BOOKID, NEW.AUTORLIST, NEW.SEQUENCE, NEW.SEQNUMBER,
            BOOK_SEARCH_TEXT(NEW.SEQUENCE, NEW.AUTORLIST, NEW.BOOKNAME, NEW.KEYWORDS))
    MATCHING (BOOKID);
END^

SET TERM ; ^

/* The books already there; those another connection changes meanwhile pass the trigger. */
INSERT INTO BOOK_SEARCH (BOOKID, AUTORLIST, SEQUENCE, SEQNUMBER, SEARCHTEXT)
SELECT B.BOOKID, B.AUTORLIST, B.SEQUENCE, B.SEQNUMBER,
       BOOK_SEARCH_TEXT(B.SEQUENCE, B.AUTORLIST, B.BOOKNAME, B.KEYWORDS)
FROM BOOK B
WHERE NOT EXISTS (SELECT * FROM BOOK_SEARCH S WHERE S.BOOKID = B.BOOKID);

SET TERM ^ ;

CREATE TRIGGER BOOK_SEARCH_AD FOR BOOK ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
  DELETE FROM BOOK_SEARCH WHERE BOOKID = OLD.BOOKID;
END^

SET TERM ; ^
