#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvCommunicationManager

    The match file exchange. A match file (".hvs", the match XML) dropped
    on the game window, or named on the command line, is either the
    opponent's next turn of the remote match being played, which goes to
    the session manager, or a match that is offered to the player, kept in
    "user:Halvane/multiplayer_sessions/" and loaded into the free-play
    set-up once a profile is chosen. Besides that the plain file work of
    the session, campaign and free-play managers: reading and writing match
    files and reading map files.

    Dropped files are outside input. A file is refused with
    "droppedFileNotAccepted", and nothing changes, unless it is named
    "<name>.hvs" (not "continue.hvs"), reads as a match with a
    "SessionHeader" of SessionType "Remote", holds exactly two client
    setups of players the profile's Continue takes (client type 1 to 4, a
    name, no opponent program), carries a Session_ID of the 36-character
    GUID form, names no rule-set or texture folder outside the profiles'
    and the stock rule-set folders; a match new here must also hold a map
    the level build takes (it reads, and each unit has its row for owner 1).

    A file of a match this computer keeps (the running remote match, else
    the newest file of its Session_ID in the multiplayer sessions folder or
    the profile's continue file; Session_IDs compare regardless of letter
    case) is taken only when it holds every move of the kept match
    unchanged, adds exactly the opponent's next move, agrees with the kept
    match in every other part and names this computer's player to move;
    any other file is refused with a message naming what differs. What is
    adopted and kept is then the kept match with that move added, never the
    file's text. A taken file changes no kept file before its moves have
    been played without a refusal: it waits in "incoming/" of the sessions
    folder until it is loaded, and is kept as "<Session_ID>.hvs".

    Drop states: idle; asking (the question "message_droppedFile" is on
    screen: awaitingAnswer and dropPending); pending (accepted, waiting for
    the main menu's profile choice: dropPending only). A file dropped while
    a message box holds the camera is ignored.
*/
#include "foundation/io/wholefile.h"
#include "framework/game/manager.h"
#include "game/gamekernel/hvsession.h"
#include "game/services/hvmanagerservices.h"

class HvMap;

namespace Managers
{
class HvCommunicationManager : public Game::Manager, public HvCommunicationServices
{
    FoundationDeclareClass(HvCommunicationManager);
public:
    /// results of ReadMapFile
    enum
    {
        WrongMapFileType = 0x10000000,
        MapFileNotReadable = 0x20000000,
        /// or-ed with the map reader's code
        MapNotRead = 0x40000000,
    };
    HvCommunicationManager();
    static HvCommunicationManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// the entry from the window hook
    void DroppedFile(const zString& path) override;
    /// the answer to the question about a dropped match
    void OnFrame() override;
    bool IsDropPending() const override { return this->dropPending; }
    void LoadDroppedMatch() override;
    /// the answer Cancel: the head-up windows come back as they were, once
    /// no move is being played (a wait for the remote player is no move)
    void CancelDroppedMatch();

    /// an acceptable remote match file (see the class comment)
    bool IsRemoteMatchFile(const zString& path);
    /// why the file is no acceptable remote match file; empty when it is
    static zString CheckMatchFile(const zString& path);
    /// why the match text is refused; empty when acceptable
    static zString CheckMatchText(const zString& text);
    /// reads the file into receivedMatch, handing its statistics and free-play
    /// rows to the game shell; its Session_ID, empty when it does not read
    zString ReadReceivedMatch(const zString& path);
    /// what the one gate makes of a received match text
    struct Admission
    {
        /// the text to adopt and keep: the kept match with the opponent's
        /// one move added (or the kept match itself, for a kept file dropped
        /// again), or a match new here as read; empty when refused
        zString text;
        /// the refusal's locale key and its one-line reason; empty when taken
        zString key;
        zString why;
        /// no match of its Session_ID is kept here
        bool isNew = false;
        bool Taken() const { return this->key.IsEmpty(); }
    };
    /// The one gate every received match file passes (a drop on a running
    /// match, a drop on the menus, a file on the command line): kept is the
    /// match of the same Session_ID kept here, or null; own: this computer
    /// made the match; again: the file is a kept file dropped once more.
    /// A match new here must hold a map the level build takes
    /// (HvLiveMap::CheckMatchMap).
    /// Every part the moves do not make must equal the kept match's, the
    /// file must add exactly the opponent's next move, and its turn list and
    /// CurrentPlayer must agree with its moves.
    static Admission AdmitMatch(const zString& receivedText, const HvSession* kept, bool own, bool again);
    /// the gate for a file: the kept match is running (when given and of
    /// the file's Session_ID), else the newest kept file of its Session_ID
    Admission AdmitFile(const zString& path, const HvSession* running);
    /// why the received match is not the opponent's next turn of the
    /// running match, as a locale key; empty when it is
    zString CheckNextTurn(const zString& sessionId);
    /// the newest match of that Session_ID kept on this computer (the most
    /// moves of the multiplayer sessions folder's files and the profile's
    /// continue file); false when none is kept
    static bool ReadKeptMatch(const zString& sessionId, HvSession& kept, zString& keptPath);
    /// this computer created the match of that id
    static bool HasSessionMarker(const zString& sessionId);
    /// the seats of a remote match taken up here, on every road into it:
    /// the computer that made it (its marker) plays player 1, the other
    /// one player 2, and the turn of current player is local or awaited
    static void SeatRemotePlayers(const zString& sessionId, int currentPlayer);
    /// copies the dropped file into "incoming/" of the multiplayer sessions
    /// folder as "<Session_ID>.hvs", where it waits to be loaded; false when
    /// it is in the sessions folder already or the copy failed
    bool CopyToMultiplayerSessions();
    /// a 36-character GUID text ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx")
    static bool IsGuidText(const zString& text);

    /// the whole match file; empty when it is no ".hvs" file or cannot be
    /// read; unless keep, the session manager adopts the text
    zString ReadMatchText(const zString& path, bool keep);
    /// writes the text, the file whole or not at all; false (with a
    /// message) when the file cannot be written
    static bool WriteMatchFile(const zString& text, const zString& path);
    /// why the last WriteMatchFile failed ("No space left on device")
    static const zString& GetWriteError();
    /// reads a map file; 0, WrongMapFileType, MapFileNotReadable or
    /// MapNotRead | the reader's code (its reason is logged and, when why
    /// is given, kept there)
    static int ReadMapFile(HvMap& map, const zString& path, zString* why = 0);
    /// the whole file, within its kind's bound; false when it cannot be read,
    /// and why says so ("it holds ... bytes, more than the ... a match file may hold")
    static bool ReadWholeFile(const zString& path, zString& text, const IO::FileKind& kind = IO::FileKinds::MatchFile,
                              zString* why = 0);

    const zString& GetDroppedPath() const { return this->droppedPath; }
    HvSession& GetReceivedMatch() { return this->receivedMatch; }

    bool dropPending;
    bool matchIsOwn;
    bool awaitingAnswer;
    /// Cancel came while a move was being played: the head-up windows come back after it
    bool hudRestorePending;

protected:
    ~HvCommunicationManager() override;

private:
    void OfferDroppedMatch(const zString& path);
    void ResetDrop();
    void Refuse(const zString& path, const zString& reason);
    /// a file of a kept match that does not follow it: the locale key's
    /// text, in the small notice while the match is played
    void RefuseTurn(const zString& path, const Admission& refusal, bool notice);
    /// reads the file into receivedMatch without handing rows to the shell
    zString ReadReceivedDetached(const zString& path);

    static HvCommunicationManager* Singleton;
    zString droppedPath;
    HvSession receivedMatch;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvCommunicationManager);
