#pragma once
// The version information of the program file. The build compiles it into the program (there is
// no version resource in an ELF file), and naming the program file checks that it exists.
#include <QString>

class TgsFileVersionInfo
{
public:
    // Throws std::runtime_error "File not found: " + name for a file that does not exist.
    void setFilename(const QString &name);
    QString Filename() const { return FileName; }

    QString LanguageInfo;
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;

    // The text after the last "." of the file version: the build number.
    QString GetBuildOnly() const;

private:
    void ReadVersionInfo();
    void ClearInfo();
    QString FileName;
};
