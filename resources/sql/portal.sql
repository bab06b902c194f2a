/*
  The portal: the program-wide list of known libraries, and the import's work tables FOUNDED
  (files found by the folder scan) and ERRORS (one log row per processed file).

  The program runs this script through its own Firebird layer on a database that it has just
  created with SQL dialect 1, default character set UTF8 (the portal holds file paths of this
  machine, which may use any character), page size 4096 (the smallest that Firebird 3 makes)
  and forced writes on. Paths may be up to 1024 characters long.

  The one shipped row of TBL_PORTAL names the default library; its path is known only at run
  time, so the program inserts that row after this script, with ID 1, and leaves
  GEN_TBL_PORTAL_ID at 1 as set below.
*/

SET SQL DIALECT 1;

CREATE DOMAIN T_BOOLEAN_INT AS SMALLINT DEFAULT 0 NOT NULL CHECK (VALUE IN (0, 1));

CREATE TABLE TBL_PORTAL (
  ID           INTEGER NOT NULL,
  NOTE         VARCHAR(100),
  BASE_PATH    VARCHAR(1024),
  DATE_CREATE  TIMESTAMP,
  CONSTRAINT PK_TBL_PORTAL PRIMARY KEY (ID)
);

CREATE TABLE FOUNDED (
  FB2        INTEGER,
  CONVERT    T_BOOLEAN_INT,
  FILENAME   VARCHAR(1024),
  FOUNDEDID  INTEGER NOT NULL,
  DATEFOUND  TIMESTAMP,
  CONSTRAINT PK_FOUNDED PRIMARY KEY (FOUNDEDID)
);

CREATE TABLE ERRORS (
  FB2          INTEGER,
  CONVERT      T_BOOLEAN_INT,
  FILENAME     VARCHAR(1024),
  ERRDESCRIPT  VARCHAR(254),
  ERRORID      INTEGER NOT NULL,
  BOOKINLIB    VARCHAR(30),
  ERRDETAIL    BLOB SUB_TYPE 1 SEGMENT SIZE 1024,
  DATEPROCESS  TIMESTAMP,
  FILEDATE     TIMESTAMP,
  CONSTRAINT PK_ERRORS PRIMARY KEY (ERRORID)
);

CREATE GENERATOR GEN_TBL_PORTAL_ID;
CREATE GENERATOR GEN_FOUNDED_ID;
CREATE GENERATOR GEN_ERRORS_ID;

SET TERM ^ ;

CREATE TRIGGER TBL_PORTAL_BI FOR TBL_PORTAL ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = GEN_ID(GEN_TBL_PORTAL_ID, 1);
END^

CREATE TRIGGER FOUNDED_BI FOR FOUNDED ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.FOUNDEDID IS NULL) THEN
    NEW.FOUNDEDID = GEN_ID(GEN_FOUNDED_ID, 1);
END^

CREATE TRIGGER ERRORS_BI FOR ERRORS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ERRORID IS NULL) THEN
    NEW.ERRORID = GEN_ID(GEN_ERRORS_ID, 1);
END^

SET TERM ; ^

SET GENERATOR GEN_TBL_PORTAL_ID TO 1;
