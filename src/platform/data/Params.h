#pragma once
// Parameter values by name, kept apart from any prepared statement: a statement is prepared anew
// when it runs, and its text may have been rewritten since the values were set.
#include <QHash>
#include <QString>
#include <QVariant>

namespace fb {
class Statement;
}

namespace data {

class Params
{
public:
    // Names are case-insensitive, as the engine's are.
    void set(const QString &name, const QVariant &value);
    // An invalid QVariant (NULL) for a name never set.
    QVariant value(const QString &name) const;
    void clear();

    // Binds the values of the names the statement uses; its other parameters stay NULL, and
    // values for names it does not use are left out, so that one set of values serves every
    // text the statement is given.
    void bindTo(fb::Statement &statement) const;

private:
    QHash<QString, QVariant> m_values;
};

} // namespace data
