#pragma once
// The program's texts in every loaded language: one row per English key, one column per language
// file (named by the file name, e.g. "English.lng"), plus the column "Original" holding the keys.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TranslationTable
{
public:
    static constexpr int CellLength = 254;
    static inline const QString Original = QStringLiteral("Original");

    void addColumn(const QString &language);
    QStringList languages() const { return Languages; }
    bool hasLanguage(const QString &language) const { return Languages.contains(language); }
    int rowCount() const { return int(Keys.size()); }

    // Stores a translation, adding the key's row when it is new.
    void set(const QString &key, const QString &language, const QString &translation);

    // The row of an exact (case-sensitive) key, or -1.
    int rowOfKey(const QString &key) const;
    // The row whose text as shown in the given column equals the text, or -1.
    int rowShownAs(const QString &text, const QString &column) const;
    // A row's English key.
    QString keyOf(int row) const { return Keys[row]; }
    // A row's text in a column as the user sees it: a language that lacks the key, or a column that
    // was never loaded, shows the English key rather than nothing.
    QString shown(int row, const QString &column) const;

private:
    int columnIndex(const QString &column) const;

    QStringList Languages;
    std::vector<QString> Keys;
    std::vector<std::vector<QString>> Cells; // [row][language]
    QHash<QString, int> RowByKey;
};
