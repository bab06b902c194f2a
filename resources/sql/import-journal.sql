/*
  The import's journal in the portal: the files of an import run whose books a library is
  committing, written just before that commit together with their log rows and removed once the
  commit is over. A row that is still there when the library is opened again tells that the run
  ended in between: the library then shows whether the book got in, and the queue and the log
  are brought in line with it. LIBRARY names the library by its file's real path, or a file on a
  server by its connection string.
  A replacement made from the log window is journaled the same way, with FOUNDEDID 0: it has no
  queue row, and its log row is the one it updates.
*/

CREATE TABLE IMPORT_PENDING (
  FOUNDEDID  INTEGER NOT NULL,
  ERRORID    INTEGER NOT NULL,
  BOOKID     INTEGER NOT NULL,
  LIBRARY    VARCHAR(1024) NOT NULL
);
