/*
 * Compares dotted version strings part by part, and uses that order to decide whether an imported
 * file replaces a stored book. A separate check tells whether two document ids match.
 * CompareVersions splits both strings at dots and turns each part into a VersionPart with
 * splitPart. It then ranks the pairs with comparePart until one pair differs.
 */
#include "import/VersionCompare.h"

#include "platform/text/Trim.h"

#include <QStringList>

namespace {

struct VersionPart
{
    bool numeric = false;
    // The number's digits without leading zeros, so that numbers of any length compare exactly.
    QString digits;
    QString rest;
};

VersionPart splitPart(const QString &part)
{
    const QString trimmed = text::trim(part);
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed[end] >= u'0' && trimmed[end] <= u'9')
        ++end;
    VersionPart result;
    // An empty part counts as numeric with no digits, the same as 0, so "2.", "2.0" and "2" are
    // equal. A part such as "b3" is not numeric and keeps all its text in rest.
    result.numeric = end > 0 || trimmed.isEmpty();
    result.digits = trimmed.left(end);
    // Example: "007b" gives digits "7" and rest "b", and "000" gives empty digits, equal to "0".
    while (!result.digits.isEmpty() && result.digits.front() == u'0')
        result.digits.remove(0, 1);
    result.rest = text::trim(trimmed.mid(end));
    return result;
}

int sign(int value)
{
    // Reduces any int to -1, 0 or 1, since QString::compare promises only the sign.
    return (value > 0) - (value < 0);
}

int comparePart(const VersionPart &a, const VersionPart &b)
{
    if (a.numeric != b.numeric)
        return a.numeric ? -1 : 1;
    if (a.numeric) {
        // Once leading zeros are gone, a longer digit string is the bigger number: "10" beats "9"
        // on length alone. Digit strings of equal length compare character by character.
        if (a.digits.size() != b.digits.size())
            return a.digits.size() < b.digits.size() ? -1 : 1;
        if (const int order = QString::compare(a.digits, b.digits))
            return sign(order);
    }
    return sign(QString::compare(a.rest, b.rest, Qt::CaseInsensitive));
}

} // namespace

int CompareVersions(const QString &a, const QString &b)
{
    const QStringList partsA = text::trim(a).split(u'.');
    const QStringList partsB = text::trim(b).split(u'.');
    const qsizetype count = qMax(partsA.size(), partsB.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A missing part is an empty one, which reads as the number 0.
        const VersionPart partA = splitPart(partsA.value(i));
        const VersionPart partB = splitPart(partsB.value(i));
        if (const int order = comparePart(partA, partB))
            return order;
    }
    return 0;
}

bool IsNewerVersion(const QString &storedVersion, const QString &fileVersion)
{
    // A blank version on either side never triggers a replacement, whatever the other one holds.
    if (text::trim(storedVersion).isEmpty() || text::trim(fileVersion).isEmpty())
        return false;
    return CompareVersions(storedVersion, fileVersion) < 0;
}

bool DocumentIdsMatch(const QString &storedId, const QString &fileId)
{
    const QString id = text::trim(fileId);
    return !id.isEmpty() && text::trim(storedId) == id;
}
