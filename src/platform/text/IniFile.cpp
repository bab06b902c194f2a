/*
 * Keeps an ini file as a list of sections, each holding its lines as raw text, so save can write
 * every line back as it was read. Entry lines also carry a parsed key and value for lookups. The
 * constructor detects the encoding and line ends, then parse builds the sections. Reads search the
 * first matching section and entry, and writes change or insert lines and rebuild their raw text.
 * save joins all raw lines and replaces the file through QSaveFile.
 */
#include "platform/text/IniFile.h"

#include "platform/text/Cp1251.h"
#include "platform/text/Trim.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace text {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

bool isQuoted(const QString &s)
{
    return s.size() >= 2 && s.front() == u'"' && s.back() == u'"';
}

QString unquote(const QString &s)
{
    return isQuoted(s) ? s.mid(1, s.size() - 2) : s;
}

// Quotes a value only where reading it back would otherwise change it.
QString quoteIfNeeded(const QString &value)
{
    // Example: " a" is written as "\" a\"", and "\"x\"" as "\"\"x\"\"", which unquote reads back
    // as "\"x\"".
    return value != trim(value) || isQuoted(value) ? u'"' + value + u'"' : value;
}

QString entryLine(const QString &key, const QString &value)
{
    return key + u'=' + quoteIfNeeded(value);
}

void checkName(const QString &name, const char *what, QChar forbidden)
{
    // The forbidden character is the one that would end the name early when read: "]" closes a
    // header and the first "=" ends a key.
    if (trim(name).isEmpty() || name != trim(name) || hasLineBreak(name) || name.contains(forbidden))
        throw std::invalid_argument(std::string("ini file: invalid ") + what + " name \""
                                    + name.toStdString() + "\"");
}

void checkWrite(const QString &section, const QString &key, const QString &value)
{
    checkName(section, "section", u']');
    checkName(key, "key", u'=');
    // Read back, a key starting with ";" would be a comment and one starting with "[" might be a
    // header.
    if (key.startsWith(u';') || key.startsWith(u'['))
        throw std::invalid_argument("ini file: invalid key name \"" + key.toStdString() + "\"");
    if (hasLineBreak(value))
        throw std::invalid_argument("ini file: the value of \"" + key.toStdString()
                                    + "\" holds a line break");
}

// Splits at CR LF, LF or CR; a line end after the last line adds no empty line.
QStringList splitLines(const QString &content)
{
    // Example: "a\r\nb\n" gives "a", "b"; "a\n\nb" gives "a", "", "b"; empty content gives no
    // lines.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar ch = content[i];
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines.append(content.mid(start, i - start));
        if (ch == u'\r' && i + 1 < content.size() && content[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < content.size())
        lines.append(content.mid(start));
    return lines;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    // m_sections is never empty, which parse and writeString rely on when they use back().
    m_sections.push_back(Section{}); // the lines before the first section
    QFile file(m_path);
    // A missing file leaves m_unreadable false, so save can create it.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        m_error = QStringLiteral("Cannot read %1: %2").arg(m_path, file.errorString());
        return;
    }
    QByteArray bytes = file.readAll();
    // One CR LF anywhere makes save end every line with CR LF.
    m_crlf = bytes.contains("\r\n");

    QString content;
    if (bytes.startsWith(kUtf8Bom)) {
        m_encoding = Encoding::Utf8Bom;
        // A BOM file is taken as UTF-8 without the cp1251 fallback.
        content = QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    } else {
        bool isCp1251 = false;
        content = fromUtf8OrCp1251(bytes, &isCp1251);
        m_encoding = isCp1251 ? Encoding::Cp1251 : Encoding::Utf8;
    }
    parse(content);
}

void IniFile::parse(const QString &content)
{
    for (const QString &raw : splitLines(content)) {
        const QString line = trim(raw);
        if (line.startsWith(u'[') && line.contains(u']')) {
            // Example: "  [ Main ] x" names the section "Main", and text after "]" is ignored. A
            // line with "[" but no "]" stays a plain line.
            m_sections.push_back(Section{trim(line.mid(1, line.indexOf(u']') - 1)), raw, {}});
            continue;
        }
        Line parsed;
        parsed.raw = raw;
        const qsizetype eq = line.indexOf(u'=');
        // A line starting with "=" has no key and is kept only as raw text.
        if (!line.startsWith(u';') && eq > 0) {
            parsed.key = trim(line.left(eq));
            parsed.value = unquote(trim(line.mid(eq + 1)));
            parsed.isEntry = !parsed.key.isEmpty();
        }
        m_sections.back().lines.push_back(std::move(parsed));
    }
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (s.header && sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // The pointer goes into m_sections, so it stays valid only until a section is added.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const IniFile::Line *IniFile::findEntry(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section))
        for (const Line &line : s->lines)
            if (line.isEntry && sameName(line.key, key))
                return &line;
    return nullptr;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Line *line = findEntry(section, key);
    return line ? line->value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Line *line = findEntry(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // Anything that is not a whole decimal integer, such as "12abc" or an empty value, falls back
    // to the default.
    const int value = line->value.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const Line *line = findEntry(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    const int value = line->value.toInt(&ok, 10);
    // Example: "2" reads true, "0" false, and "yes" the default.
    return ok ? value != 0 : defaultValue;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        if (s.header && findSection(s.name) == &s)
            names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    for (const auto &entry : sectionValues(section))
        names.append(entry.first);
    return names;
}

std::vector<std::pair<QString, QString>> IniFile::sectionValues(const QString &section) const
{
    std::vector<std::pair<QString, QString>> entries;
    if (const Section *s = findSection(section))
        for (const Line &line : s->lines)
            if (line.isEntry)
                entries.emplace_back(line.key, line.value);
    return entries;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    checkWrite(section, key, value);
    Section *s = findSection(section);
    if (!s) {
        // A blank line keeps the new section apart from the one before it.
        Section &last = m_sections.back();
        // A file with nothing in it gets no blank line before its first section.
        const bool fileEmpty = m_sections.size() == 1 && last.lines.empty();
        // Example: a last section ending in "a=1" gets a blank line and then the new header; a
        // blank last line is reused.
        if (!fileEmpty && (last.lines.empty() || !trim(last.lines.back().raw).isEmpty()))
            last.lines.push_back(Line{});
        m_sections.push_back(Section{section, u'[' + section + u']', {}});
        // Taken again after push_back, because growing the vector may have moved every section.
        s = &m_sections.back();
    }
    for (Line &line : s->lines) {
        if (line.isEntry && sameName(line.key, key)) {
            line.value = value;
            // The key keeps the spelling it has in the file; the raw line is rebuilt, so its
            // original spacing around "=" is lost.
            line.raw = entryLine(line.key, value);
            return;
        }
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    auto pos = s->lines.end();
    // Example: for lines "a=1" and "", the new key goes between them, keeping the blank line
    // before the next section.
    while (pos != s->lines.begin() && trim(std::prev(pos)->raw).isEmpty())
        --pos;
    s->lines.insert(pos, Line{entryLine(key, value), true, key, value});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save()
{
    if (m_unreadable)
        return false; // overwriting a file we could not read would lose its settings

    // Every line, the last included, gets a line end, so a file that lacked a final one gains it.
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString content;
    for (const Section &s : m_sections) {
        if (s.header)
            content += *s.header + eol;
        for (const Line &line : s.lines)
            content += line.raw + eol;
    }

    Encoding encoding = m_encoding;
    if (encoding == Encoding::Cp1251 && !fitsCp1251(content))
        encoding = Encoding::Utf8; // never let a setting turn into "?"
    QByteArray bytes;
    switch (encoding) {
    case Encoding::Utf8Bom:
        bytes = kUtf8Bom + content.toUtf8();
        break;
    case Encoding::Utf8:
        bytes = content.toUtf8();
        break;
    case Encoding::Cp1251:
        bytes = toCp1251(content);
        break;
    }

    QSaveFile file(m_path);
    // Permissions are set on the temporary file before commit puts it in place of the old one. A
    // short write or any failed step leaves the old file as it was.
    const bool ok = file.open(QIODevice::WriteOnly)
                    && (!m_fileMode || file.setPermissions(*m_fileMode))
                    && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(m_path, file.errorString());
        return false;
    }
    // A cp1251 file once written in UTF-8 stays UTF-8 at later saves.
    m_encoding = encoding;
    // A successful save clears the error of an earlier failure.
    m_error.clear();
    return true;
}

} // namespace text
