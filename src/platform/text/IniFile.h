#pragma once
// A Windows-style ini file, read the way the Windows profile functions read the program's files
// (tomestack.ini, fb2props.ini, the language files) and written back without losing anything:
// unknown keys, comments and the order of every line stay where they were.
//
// Reading: section and key names match case-insensitively; the first "=" ends the key; key and
// value lose their blanks and control characters at the ends, and a value wrapped in a pair of
// double quotes loses them; lines starting with ";" are comments. Where a section or a key occurs
// twice, the first one is read and written.
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace text {

class IniFile
{
public:
    // Reads the file: UTF-8 (with or without a BOM) when its bytes are valid UTF-8, else code
    // page 1251. A missing file is an empty ini; an existing file that cannot be read is one too,
    // but save() then refuses to overwrite it (see errorString()).
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = {}) const;
    // A value that is not a decimal integer gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // True when the value is an integer other than 0; a value that is not an integer gives the
    // default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Section names in file order, each once.
    QStringList sections() const;
    // Key names of the section in file order, repeated keys included.
    QStringList keys(const QString &section) const;
    // Every entry of the section in file order, repeated keys with their own values.
    std::vector<std::pair<QString, QString>> sectionValues(const QString &section) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    // An existing key is changed where it stands; a new key goes after the last line of its
    // section, a new section at the end of the file. Throws std::invalid_argument for a section
    // or key name that a line of the file cannot hold (empty, line breaks, "=" in a key, "]" in a
    // section, blanks at the ends) and for a value with a line break. Values that reading would
    // change (blanks at the ends, enclosing quotes) are written in double quotes.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    // Written as 1 or 0.
    void writeBool(const QString &section, const QString &key, bool value);

    // Permissions given to the file at every save; without it a new file gets the usual ones
    // and a rewritten file keeps its own.
    void setFileMode(QFileDevice::Permissions mode) { m_fileMode = mode; }

    // Writes the whole file through a temporary file in the same folder that then replaces it,
    // so a failure leaves the old file whole. Keeps the encoding and line ends it was read with
    // (a new file: UTF-8 without BOM, LF); a code page 1251 file whose text no longer fits code
    // page 1251 is written in UTF-8 instead. Returns false on failure; errorString() says why.
    bool save();
    QString errorString() const { return m_error; }

private:
    enum class Encoding { Utf8, Utf8Bom, Cp1251 };

    struct Line
    {
        QString raw; // as it stands in the file, without the line end
        bool isEntry = false;
        QString key;
        QString value;
    };

    struct Section
    {
        QString name;
        std::optional<QString> header; // none for the lines before the first section
        std::vector<Line> lines;
    };

    void parse(const QString &content);
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    const Line *findEntry(const QString &section, const QString &key) const;

    QString m_path;
    std::vector<Section> m_sections;
    Encoding m_encoding = Encoding::Utf8;
    bool m_crlf = false;
    bool m_unreadable = false;
    std::optional<QFileDevice::Permissions> m_fileMode;
    QString m_error;
};

} // namespace text
