/*
 * Copies one file into a device folder, checking in turn the folder state, the name, the source
 * and any existing target. Each check that fails returns at once with its Outcome. The copy then
 * streams through QSaveFile in chunks, and every write failure leaves the default outcome Failed.
 */
#include "platform/files/DeviceTransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace files {

namespace {

// This is 1 MiB per read, so a large file is never held in memory whole.
constexpr qint64 ChunkSize = 1 << 20;

// One plain name: no separator of either kind, nothing that means "this folder" or "up".
bool isPlainFileName(const QString &name)
{
    // "a/b", "a\b", "..", "." and "  " are refused, while "..epub" passes, because only the exact
    // dot names are rejected.
    return !name.trimmed().isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace

DeviceTransport::DeviceTransport(QString folder)
    : m_folder(std::move(folder))
{
}

DeviceTransport::FolderState DeviceTransport::folderState() const
{
    if (m_folder.trimmed().isEmpty())
        return FolderState::NotSet;
    const QFileInfo info(m_folder);
    if (!info.exists())
        return FolderState::NotMounted;
    if (!info.isDir())
        return FolderState::NotAFolder;
    return FolderState::Ready;
}

DeviceTransport::Result DeviceTransport::copyToDevice(const QString &source, const QString &name,
                                                      Existing existing) const
{
    Result result;
    if (folderState() != FolderState::Ready) {
        result.outcome = Outcome::FolderMissing;
        return result;
    }
    if (!isPlainFileName(name)) {
        result.outcome = Outcome::NameRefused;
        return result;
    }
    // The target is set before the source is checked, so SourceMissing and AlreadyThere results
    // still carry the device path.
    result.target = QDir(m_folder).absoluteFilePath(name);
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
        result.outcome = Outcome::SourceMissing;
        result.error = in.errorString();
        return result;
    }
    // With Replace, the existing file is overwritten only when commit() succeeds.
    if (QFileInfo::exists(result.target) && existing == Existing::Keep) {
        result.outcome = Outcome::AlreadyThere;
        return result;
    }
    QSaveFile out(result.target);
    // Some device file systems (MTP mounts) cannot rename: the copy is then written in place.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = out.errorString();
        return result;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        // An empty chunk without an error is the end of input; the loop then stops on atEnd().
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            result.error = in.errorString();
            return result;
        }
        // After a short write, QSaveFile keeps the error and commit() then fails and discards the
        // temporary file, so the result stays Failed.
        if (out.write(chunk) != chunk.size())
            break;
    }
    if (!out.commit()) {
        result.error = out.errorString();
        return result;
    }
    result.outcome = Outcome::Copied;
    return result;
}

} // namespace files
