#pragma once
// Copies book files onto a handheld device that the system has mounted as a folder (a memory
// card, USB storage or an MTP mount). It knows nothing of books: a source file goes in under a
// plain file name, and the answer says whether it arrived and, if not, why.
#include <QString>

namespace files {

class DeviceTransport
{
public:
    // The device folder as the settings name it; a trailing separator does not matter.
    explicit DeviceTransport(QString folder);

    const QString &folder() const { return m_folder; }

    enum class FolderState {
        Ready,      // copies can be tried
        NotSet,     // the settings name no folder
        NotMounted, // the folder is not there: the device is not connected or not mounted
        NotAFolder,
    };
    FolderState folderState() const;

    enum class Existing {
        Keep,    // a file of the same name on the device stays; the copy reports AlreadyThere
        Replace, // it is replaced by the new copy
    };

    enum class Outcome {
        Copied,
        FolderMissing, // the folder is not Ready (see folderState())
        NameRefused,   // the name is not one plain file name inside the device folder
        SourceMissing, // the source file cannot be read
        AlreadyThere,  // a file of that name is on the device and Existing::Keep was asked
        Failed,        // writing on the device failed; error says why
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString target; // the path on the device, when the name was usable
        QString error;  // what went wrong, in the system's words, for Failed and SourceMissing
        bool copied() const { return outcome == Outcome::Copied; }
    };

    // Copies the source file into the device folder under the name. The copy is written under
    // a temporary name and renamed when complete where the device allows it, so that a failed
    // copy leaves no half file and an existing file whole.
    Result copyToDevice(const QString &source, const QString &name, Existing existing = Existing::Keep) const;

private:
    QString m_folder;
};

} // namespace files
