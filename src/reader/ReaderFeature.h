#pragma once
// The reader's tools in the main window: the notes, citations and grading windows, the history
// and favourites windows, the cover window and the device destination dialogs, made at start-up,
// with the commands that show them.
class TFrmMain;

// Registers the feature with the main window; call before the window is made.
void InstallReader();

// "History": the books the current user has read. A guest is offered the login first.
void ShowHistory(TFrmMain &window);
// "Favorits" (toolbar and Tools menu): the current user's favourite books, the same way.
void ShowFavorits(TFrmMain &window);
// The overlay's view button: binds the cover window to the active page's book list and shows
// it; with no book page active it is shown as it was.
void ShowCoverWindow();

// "View notes" and "Citations": the window of the active page's current book, under a caption
// that names the book. After the notes window the lists show the changes, so that the notes
// count beside the cover follows.
void ShowBookNotes(TFrmMain &window);
void ShowBookCitations(TFrmMain &window);
// "Voting": the grading dialog for the active page's current book; the lists then show the
// changes (TUserInterface::ShowChanges), so that the new average shows.
void VoteForBook(TFrmMain &window);
// "Send book(s) on Windows CE device...": the destination dialog, then the chosen books copied
// into the device folder. Nothing is asked without a current book.
void SendBooksToDevice();
// "Send book(s) on Palm device...": the destination dialog, then the books saved into the Palm
// folder.
void SendBooksToPalm();
