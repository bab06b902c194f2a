/*
 * Keeps parameter values under upper-cased names, so set and value match a name in any case;
 * bindTo copies into the statement only the names it reports using.
 */
#include "platform/data/Params.h"

#include "platform/fb/Statement.h"

namespace data {

void Params::set(const QString &name, const QVariant &value)
{
    m_values.insert(name.toUpper(), value);
}

QVariant Params::value(const QString &name) const
{
    return m_values.value(name.toUpper());
}

void Params::clear()
{
    m_values.clear();
}

void Params::bindTo(fb::Statement &statement) const
{
    for (const QString &name : statement.paramNames())
        statement.setValue(name, m_values.value(name));
}

} // namespace data
