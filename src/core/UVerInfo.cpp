/*
 * Fills the version fields from values compiled into the program, after checking that the named
 * program file exists. Only OriginalFilename comes from the file, and only its name part.
 */
#include "core/UVerInfo.h"

#include "core/Version.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

QString orNotAvailable(const char *value)
{
    // An empty compiled value becomes "n/a", so such fields read n/a rather than empty.
    return *value ? QString::fromUtf8(value) : QStringLiteral("n/a");
}

} // namespace

void TgsFileVersionInfo::setFilename(const QString &name)
{
    FileName = name;
    ReadVersionInfo();
}

void TgsFileVersionInfo::ClearInfo()
{
    for (QString *field : {&CompanyName, &FileDescription, &FileVersion, &InternalName, &LegalCopyright,
                           &OriginalFilename, &ProductName, &ProductVersion, &Comments})
        field->clear();
}

void TgsFileVersionInfo::ReadVersionInfo()
{
    // Clearing comes first, so when the existence check throws, every field is left empty rather
    // than holding earlier values.
    ClearInfo();
    if (!QFileInfo::exists(FileName))
        throw std::runtime_error(("File not found: " + FileName).toStdString());
    // Russian in code page 1251: the language and code page the program's texts are written in.
    LanguageInfo = QStringLiteral("041904E3");
    CompanyName = orNotAvailable("");
    FileDescription = orNotAvailable("Catalogue of FB2 e-books");
    FileVersion = orNotAvailable(SHELVISTA_FILE_VERSION);
    InternalName = orNotAvailable("shelvista");
    LegalCopyright = orNotAvailable("");
    OriginalFilename = QFileInfo(FileName).fileName();
    ProductName = orNotAvailable(SHELVISTA_PRODUCT_NAME);
    ProductVersion = orNotAvailable(SHELVISTA_FILE_VERSION);
    Comments = orNotAvailable("");
}

QString TgsFileVersionInfo::GetBuildOnly() const
{
    const int dot = FileVersion.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? FileVersion : FileVersion.mid(dot + 1);
}
