// Copying files onto a device mounted as a folder: names that would leave the folder, a file
// already there, a missing source, a device that is not mounted.
#include "platform/files/DeviceTransport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using files::DeviceTransport;
using Outcome = DeviceTransport::Outcome;

// Each test gets a temporary desk holding the device folder device/Books and a source file
// book.fb2.zip that contains "new book".
class DeviceTransportTest : public ::testing::Test
{
protected:
    DeviceTransportTest()
    {
        // mkpath creates device and Books in one call.
        QDir().mkpath(devicePath());
        put(desk.filePath("book.fb2.zip"), "new book");
    }

    // A failing ASSERT in a void helper only returns from the helper, and the calling test goes
    // on.
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    QString devicePath() const { return desk.filePath("device/Books"); }

    QTemporaryDir desk;
};

TEST_F(DeviceTransportTest, AFileIsCopiedIntoTheDeviceFolderUnderTheGivenName)
{
    // The trailing slash on the folder must not end up doubled in the target path.
    const DeviceTransport device(devicePath() + "/");
    const DeviceTransport::Result result = device.copyToDevice(desk.filePath("book.fb2.zip"), "Petrov_Night.fb2.zip");
    EXPECT_TRUE(result.copied()) << result.error.toStdString();
    EXPECT_EQ(result.target, devicePath() + "/Petrov_Night.fb2.zip");
    EXPECT_EQ(bytesOf(result.target), "new book");
    // Hidden files are listed too, so no other file of any kind may be left in the folder.
    EXPECT_EQ(QDir(devicePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Petrov_Night.fb2.zip"});
}

TEST_F(DeviceTransportTest, ANameThatWouldLeaveTheFolderIsRefused)
{
    const DeviceTransport device(devicePath());
    // Parent references, separators of either kind, dot names and blank names are all refused.
    for (const QString name : {"../outside.fb2.zip", "sub/inner.fb2.zip", "..\\outside.fb2.zip", "..", ".", " ", ""}) {
        const DeviceTransport::Result result = device.copyToDevice(desk.filePath("book.fb2.zip"), name);
        EXPECT_EQ(result.outcome, Outcome::NameRefused) << name.toStdString();
    }
    // Nothing reached the folder above Books, and Books itself stays empty of files and folders.
    EXPECT_FALSE(QFile::exists(desk.filePath("device/outside.fb2.zip")));
    EXPECT_TRUE(QDir(devicePath()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(DeviceTransportTest, AFileAlreadyOnTheDeviceIsKeptUnlessReplacingIsAsked)
{
    put(devicePath() + "/same.fb2.zip", "old book");
    const DeviceTransport device(devicePath());
    // Without Existing::Replace, a file already there is reported as AlreadyThere and keeps its
    // bytes.
    EXPECT_EQ(device.copyToDevice(desk.filePath("book.fb2.zip"), "same.fb2.zip").outcome, Outcome::AlreadyThere);
    EXPECT_EQ(bytesOf(devicePath() + "/same.fb2.zip"), "old book");
    EXPECT_TRUE(device.copyToDevice(desk.filePath("book.fb2.zip"), "same.fb2.zip",
                                    DeviceTransport::Existing::Replace).copied());
    EXPECT_EQ(bytesOf(devicePath() + "/same.fb2.zip"), "new book");
}

TEST_F(DeviceTransportTest, AMissingSourceOrAnUnmountedDeviceCopiesNothing)
{
    const DeviceTransport device(devicePath());
    EXPECT_EQ(device.copyToDevice(desk.filePath("gone.fb2.zip"), "gone.fb2.zip").outcome, Outcome::SourceMissing);
    EXPECT_FALSE(QFile::exists(devicePath() + "/gone.fb2.zip"));

    // A folder that does not exist counts as not mounted, and copying to it must not create it:
    // media is still absent afterwards.
    const DeviceTransport unplugged(desk.filePath("media/CARD"));
    EXPECT_EQ(unplugged.folderState(), DeviceTransport::FolderState::NotMounted);
    EXPECT_EQ(unplugged.copyToDevice(desk.filePath("book.fb2.zip"), "book.fb2.zip").outcome, Outcome::FolderMissing);
    EXPECT_FALSE(QFile::exists(desk.filePath("media")));
    // A blank path is NotSet, and a path to a regular file is NotAFolder.
    EXPECT_EQ(DeviceTransport("  ").folderState(), DeviceTransport::FolderState::NotSet);
    EXPECT_EQ(DeviceTransport(desk.filePath("book.fb2.zip")).folderState(), DeviceTransport::FolderState::NotAFolder);
}

TEST_F(DeviceTransportTest, AWriteThatFailsIsAFailureAndLeavesNoFile)
{
    // A folder in the way of the file's name: no one can write there, root included.
    QDir().mkpath(devicePath() + "/taken.fb2.zip");
    const DeviceTransport device(devicePath());
    // Replace is asked, so the existing name does not stop the copy. The folder in the way makes
    // the write itself fail, which gives Failed with an error text and no file left.
    const DeviceTransport::Result result = device.copyToDevice(desk.filePath("book.fb2.zip"), "taken.fb2.zip",
                                                               DeviceTransport::Existing::Replace);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(QDir(devicePath()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace
