#include "platform/text/IniFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// Every shipped language translates every key that any of them knows, so no text of the program
// falls back to English in one language only.
TEST(ShippedLanguages, EveryLanguageTranslatesEveryKey)
{
    const QDir shipped(QStringLiteral(SHELVISTA_SOURCE_DIR "/resources/Language"));
    const QStringList files = shipped.entryList({"*.lng"}, QDir::Files);
    ASSERT_TRUE(files.contains("English.lng"));
    ASSERT_TRUE(files.contains(QString("Русский.lng")));

    QHash<QString, QSet<QString>> keysOf;
    QSet<QString> allKeys;
    for (const QString &file : files)
        for (const auto &[key, translation] :
             text::IniFile(shipped.filePath(file)).sectionValues("DynamicStrings")) {
            EXPECT_FALSE(translation.isEmpty()) << file.toStdString() << ": " << key.toStdString();
            keysOf[file].insert(key);
            allKeys.insert(key);
        }
    for (const QString &file : files)
        for (const QString &key : allKeys)
            EXPECT_TRUE(keysOf[file].contains(key)) << file.toStdString() << " lacks " << key.toStdString();
}

// The English texts name the collection a library throughout, never a "base" or a "data base".
TEST(ShippedLanguages, EnglishSpeaksOfALibraryNotOfABase)
{
    const text::IniFile english(QStringLiteral(SHELVISTA_SOURCE_DIR "/resources/Language/English.lng"));
    const QRegularExpression base(QStringLiteral("\\bbase\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const auto &[key, translation] : english.sectionValues("DynamicStrings"))
        EXPECT_FALSE(translation.contains(base)) << key.toStdString() << "=" << translation.toStdString();
}
