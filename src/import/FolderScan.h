#pragma once
// The folder search that fills the found-files queue (FOUNDED): every FB2 file, and every ZIP
// archive holding one or that cannot be read, in a folder and, when asked, its subfolders.
#include <QSet>
#include <QString>

#include <functional>

class TScannerData;

class TFolderScan
{
public:
    explicit TFolderScan(TScannerData &data);

    // Called with each folder as the walk enters it, after queued events have run.
    std::function<void(const QString &folder)> OnFolder;
    // Called after each file is queued and counted.
    std::function<void(const QString &fileName)> OnQueued;

    // Queues every matching file under Folder (nothing for an empty name) that is not queued yet, with the tick SelectOnFound,
    // code 6 and the time it was found. Only regular files count (a link to one counts as the
    // file it names); links to folders are not followed, and a file is queued by its canonical
    // path, once; a name that is not valid UTF-8 is found and queued by its bytes
    // (text::decodePath). A file whose path is longer than the queue holds (1 024 characters)
    // gets a log row instead, once: code 5, the reason, its whole path as the detail and, as its
    // file name, the path cut in the middle to the column's length; the log shows it afresh when
    // open after the walk. A folder that cannot be read is passed over. The Stop flag is cleared first and
    // read after every entry; a set flag ends the whole walk. Queued events run once per folder.
    // A database error ends the search and goes on to the caller; rows posted before it stay.
    void Search(const QString &Folder, bool IncludeSubfolders, bool SelectOnFound);

private:
    // canonicalFolder: the folder's canonical path (CanonicalPath), empty when it has none.
    void WalkFolder(const QString &folder, const QString &canonicalFolder);
    bool Matches(const QString &path) const;
    void Queue(const QString &canonicalPath);
    void LogUnqueueable(const QString &canonicalPath);
    // Reopens the log, when it is open, on the rows this search added.
    void ShowLogged();
    void LoadQueued();
    void LoadLogged();

    TScannerData &Data;
    bool Subfolders = true;
    bool Tick = true;
    // The files queued, and those logged as too long for the queue: neither is taken again.
    QSet<QString> Queued;
    bool Logged = false;
    QSet<QString> Visited;
};
