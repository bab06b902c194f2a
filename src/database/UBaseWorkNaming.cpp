// Book file names, transliteration and the duplicate key.
#include "database/UBaseWork.h"

#include "core/UApp.h"
#include "platform/text/FileNames.h"
#include "platform/text/Trim.h"

#include <QCollator>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

// Latin for А..Я in alphabet order; the small letters а..я take the same letters in small.
constexpr const char *kLatin[32] = {
    "A", "B", "V", "G", "D", "E", "ZH", "Z", "I", "I", "K", "L", "M", "N", "O", "P",
    "R", "S", "T", "U", "F", "KH", "TS", "CH", "SH", "CHSH", "", "Y", "", "E", "YU", "YA",
};

// The sequence number as the book names it: decimal digits with an optional sign, blanks allowed
// in front but not behind, within the range of an int. Anything else names no number.
std::optional<int> sequenceNumber(const QString &SeqNumber)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString digits = text::trimLeft(SeqNumber);
    if (!integer.match(digits).hasMatch())
        return {};
    bool inRange = false;
    const int number = digits.toInt(&inRange);
    return inRange ? std::optional<int>(number) : std::nullopt;
}

} // namespace

QString TBaseWork::Translit(const QString &S)
{
    QString result;
    result.reserve(S.size());
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        if (u >= u'А' && u <= u'Я')
            result += QLatin1String(kLatin[u - u'А']);
        else if (u >= u'а' && u <= u'я')
            result += QString::fromLatin1(kLatin[u - u'а']).toLower();
        else if (u == u'Ё')
            result += QLatin1String("YO");
        else if (u == u'ё')
            result += QLatin1String("yo");
        else
            result += c;
    }
    return result;
}

TBaseWork::BookFileName TBaseWork::MakeBookFileName(const QString &LastName,
                                                    const QString &FirstName,
                                                    const QString &NickName, const QString &Title,
                                                    const QString &Sequence,
                                                    const QString &SeqNumber,
                                                    const QString &Extension)
{
    return MakeBookFileName(LastName, FirstName, NickName, Title, Sequence, SeqNumber, Extension,
                            App->NameMode, App->Translit);
}

TBaseWork::BookFileName TBaseWork::MakeBookFileName(
    const QString &LastName, const QString &FirstName, [[maybe_unused]] const QString &NickName,
    const QString &Title, const QString &Sequence, const QString &SeqNumber,
    const QString &Extension, const QString &NameMode, bool UseTranslit)
{
    const QString author = NameMode == QLatin1String("FNLN")
                               ? FirstName + QLatin1Char('_') + LastName
                               : LastName + QLatin1Char('_') + FirstName;
    QString fileName = text::SanitizeFileName(author + QLatin1Char('.') + Title);
    const QString sequence = text::trim(Sequence);
    if (!sequence.isEmpty()) {
        const std::optional<int> number = sequenceNumber(SeqNumber);
        const QString part = number ? sequence + QLatin1Char('-') + QString::number(*number)
                                    : sequence;
        fileName += QLatin1Char('(') + text::SanitizeFileName(part) + QLatin1Char(')');
    }

    BookFileName name;
    name.Folder = text::FitFileName(StoredNameCase(text::SanitizeFileName(author), UseTranslit), QString(),
                                    text::MadeNameBytes);
    name.FileName = text::FitFileName(StoredNameCase(fileName, UseTranslit), StoredNameCase(Extension, UseTranslit),
                                      text::MadeNameBytes);
    return name;
}

QString TBaseWork::StoredNameCase(const QString &name, bool translit)
{
    const QString lower = name.toLower();
    return translit ? Translit(lower) : lower;
}

QString KeepKeyChars(const QString &S)
{
    QString result;
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'А' && u <= u'Я'))
            result += c;
        else if (u == u'Ё')
            result += QChar(u'Е');
    }
    return result;
}

QString TBaseWork::MakeDuplicateKey(QStringList &Authors, const QString &Title)
{
    // Entries that the collator finds equal (differing only in case) are ordered by their code
    // units, so the order, and with it the key, never depends on the order the entries came in.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(Authors.begin(), Authors.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });

    return KeepKeyChars(text::trim(Title).toUpper() + Authors.join(QString()));
}
