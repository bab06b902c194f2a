#pragma once
// The reader's tools in the main window: the history and favourites windows and the cover
// window, made at start-up, with the commands that show them.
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
