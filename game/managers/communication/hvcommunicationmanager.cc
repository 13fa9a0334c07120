//------------------------------------------------------------------------------
//  hvcommunicationmanager.cc
//------------------------------------------------------------------------------
#include "game/managers/communication/hvcommunicationmanager.h"
#include <cstring>
#include <string>
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "framework/locale/localeserver.h"
#include "game/gamekernel/hvmap.h"
#include "game/gamekernel/hvsessionshell.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/profile/hvuserprofile.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvprogressservices.h"
#include "game/services/hvsessionservices.h"

FoundationImplementClass(Managers::HvCommunicationManager, Game::Manager);

namespace Managers
{
HvCommunicationManager* HvCommunicationManager::Singleton = 0;

namespace
{
const char* const SessionsFolder = "user:Halvane/multiplayer_sessions/";

Managers::HvGuiManager*
Gui()
{
    return Managers::HvGuiManager::HasInstance() ? Managers::HvGuiManager::Instance() : 0;
}

HvAppServices*
App()
{
    return HvAppServices::HasInstance() ? HvAppServices::Instance() : 0;
}

zString
LocaleText(const char* key)
{
    return Locale::LocaleServer::HasInstance() ? Locale::LocaleServer::Instance()->GetLocaleText(key) : zString(key);
}

/// the text after the last '/', else '\', else ':'
zString
FilePart(const zString& path)
{
    const char* s = path.Get();
    const char* cut = strrchr(s, '/');
    if (!cut)
    {
        cut = strrchr(s, '\\');
    }
    if (!cut)
    {
        cut = strrchr(s, ':');
    }
    return cut ? zString(cut + 1) : path;
}

/// the text after the last '.', empty without one
zString
Extension(const zString& path)
{
    const char* dot = strrchr(path.Get(), '.');
    return dot ? zString(dot + 1) : zString();
}

/// the file name without folder and extension
zString
MatchName(const zString& path)
{
    zString name = FilePart(path);
    const char* dot = strrchr(name.Get(), '.');
    if (dot)
    {
        name.TerminateAtIndex((int)(dot - name.Get()));
    }
    return name;
}

/// one folder name of a rule or texture set: letters, digits and "_"
bool
IsSetName(const zString& s)
{
    return s.IsValid() && s.Length() <= 32 &&
           s.CheckValidCharSet("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

/// a rule-set folder of a profile or the stock one
bool
IsRuleSetFolder(const zString& folder)
{
    const zString stock("proj:export/data/tables/db/");
    const zString profiles("user:Halvane/profiles/");
    const zString tables("/export/data/tables/db/");
    const int len = folder.Length();
    if (len < 2 || folder[len - 1] != '/')
    {
        return false;
    }
    zString inner = folder.ExtractRange(0, len - 1);
    if (inner.Length() > stock.Length() && inner.ExtractRange(0, stock.Length()) == stock)
    {
        return IsSetName(inner.ExtractToEnd(stock.Length()));
    }
    if (inner.Length() <= profiles.Length() || inner.ExtractRange(0, profiles.Length()) != profiles)
    {
        return false;
    }
    zString rest = inner.ExtractToEnd(profiles.Length());
    const int at = rest.FindStringIndex(tables, 0);
    if (at <= 0)
    {
        return false;
    }
    return Game::HvUserProfile::IsValidProfileName(rest.ExtractRange(0, at)) &&
           IsSetName(rest.ExtractToEnd(at + tables.Length()));
}

/// a match read without handing its rows to the shell's managers
int
ReadDetached(HvSession& session, const zString& text)
{
    return session.ReadDetached(text);
}
} // namespace

//------------------------------------------------------------------------------
HvCommunicationManager::HvCommunicationManager() :
    dropPending(false),
    matchIsOwn(false),
    awaitingAnswer(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

HvCommunicationManager::~HvCommunicationManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

HvCommunicationManager*
HvCommunicationManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
HvCommunicationManager::IsGuidText(const zString& text)
{
    if (36 != text.Length())
    {
        return false;
    }
    for (int i = 0; i < 36; i++)
    {
        const char c = text[i];
        if (8 == i || 13 == i || 18 == i || 23 == i)
        {
            if ('-' != c)
            {
                return false;
            }
        }
        else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
        {
            return false;
        }
    }
    return true;
}

zString
HvCommunicationManager::CheckMatchText(const zString& text)
{
    HvSession match;
    const int code = ReadDetached(match, text);
    zString why;
    if ((int)HvSession::NotASession == code)
    {
        return "not a match (no readable XML with the root 'Session')";
    }
    if ((int)HvSession::MissingHeader == code)
    {
        return "no complete 'SessionHeader'";
    }
    if ((int)HvSession::TooLarge == code)
    {
        return "far larger than any match";
    }
    if (0 != code)
    {
        why.Format("the match does not read (code 0x%x)", code);
        return why;
    }
    if (match.GetSessionType() != "Remote")
    {
        why.Format("SessionType '%s' is not a remote match", match.GetSessionType().Get());
        return why;
    }
    if (2 != match.GetClientSetups().Size())
    {
        why.Format("%d client setups instead of 2", match.GetClientSetups().Size());
        return why;
    }
    if (!IsGuidText(match.GetSessionId()))
    {
        return "the Session_ID is no GUID";
    }
    if (match.GetProfileName().IsValid() && !Game::HvUserProfile::IsValidProfileName(match.GetProfileName()))
    {
        return "the ProfileName cannot be a profile";
    }
    // "textureSet-ruleSetFolder"; other splits are ignored by the free-play set-up
    const Util::Array<zString> settings = match.GetFreeplaySettings().Tokenize("-");
    if (2 == settings.Size() && (!IsSetName(settings[0]) || !IsRuleSetFolder(settings[1])))
    {
        why.Format("the rule-set folder '%s' or texture set '%s' is not one of the profiles'", settings[1].Get(),
                   settings[0].Get());
        return why;
    }
    return zString();
}

zString
HvCommunicationManager::CheckMatchFile(const zString& path)
{
    if (FilePart(path) == "continue.hvs")
    {
        return "a profile's continue file";
    }
    if (Extension(path) != "hvs")
    {
        return "not a '.hvs' file";
    }
    zString text;
    if (!ReadWholeFile(path, text))
    {
        return "cannot be read";
    }
    return CheckMatchText(text);
}

bool
HvCommunicationManager::IsRemoteMatchFile(const zString& path)
{
    return CheckMatchFile(path).IsEmpty();
}

//------------------------------------------------------------------------------
void
HvCommunicationManager::Refuse(const zString& path, const zString& reason)
{
    z_printf("HvCommunicationManager: '%s' refused: %s\n", path.Get(), reason.Get());
    if (Gui())
    {
        Gui()->ShowMessageBox(LocaleText("droppedFileNotAccepted"), true);
    }
}

void
HvCommunicationManager::DroppedFile(const zString& path)
{
    if (HvSessionServices::HasInstance() && HvSessionServices::Instance()->GetSessionType() == "Editor")
    {
        return;
    }
    if (Gui() && Gui()->cameraLocked)
    {
        return;
    }
    const zString why = CheckMatchFile(path);
    if (why.IsValid())
    {
        this->Refuse(path, why);
        return;
    }
    z_printf("%s HvCommunicationManager::DroppedFile\n", path.Get());
    const bool playingRemote = HvSessionManager::HasInstance() &&
                               HvSessionManager::Instance()->GetSessionType() == "Remote" && App() &&
                               3 == App()->GetGamePhase();
    if (playingRemote)
    {
        HvSessionManager* session = HvSessionManager::Instance();
        const zString id = this->ReadReceivedMatch(path);
        if (id.IsValid() && id == session->GetSession().GetSessionId())
        {
            if (this->IsNextTurn(id) && session->AcceptRemoteMatch(this->receivedMatch.Write()))
            {
                session->SetReceivedMatchName(MatchName(path));
            }
            else if (Gui())
            {
                Gui()->ShowMiniMessageBox(LocaleText("mp_no_new_turn"));
            }
            return;
        }
    }
    this->OfferDroppedMatch(path);
}

void
HvCommunicationManager::OfferDroppedMatch(const zString& path)
{
    if (Gui())
    {
        Gui()->HideHud();
        Gui()->HideIngameOverlays();
        Gui()->ShowMessageBox(LocaleText("message_droppedFile"), true);
    }
    this->awaitingAnswer = true;
    this->dropPending = true;
    this->droppedPath = path;
}

//------------------------------------------------------------------------------
zString
HvCommunicationManager::ReadReceivedMatch(const zString& path)
{
    zString text;
    this->receivedMatch = HvSession();
    if (!ReadWholeFile(path, text) || CheckMatchText(text).IsValid())
    {
        return zString();
    }
    if (0 != this->receivedMatch.Read(text))
    {
        return zString();
    }
    return this->receivedMatch.GetSessionId();
}

bool
HvCommunicationManager::HasSessionMarker(const zString& sessionId)
{
    const zString marker = HvSessionManager::SessionMarkerPath(sessionId);
    return marker.IsValid() && zFileServer2::Instance()->FileExists(marker);
}

bool
HvCommunicationManager::IsNextTurn(const zString& sessionId)
{
    this->matchIsOwn = HasSessionMarker(sessionId);
    const int c = this->receivedMatch.GetCurrentPlayer();
    if ((1 == c && !this->matchIsOwn) || (2 == c && this->matchIsOwn))
    {
        return false;
    }
    if (!HvSessionManager::HasInstance())
    {
        return false;
    }
    const HvGameMove r = this->receivedMatch.GetLastMove(-1);
    const HvGameMove s = HvSessionManager::Instance()->GetSession().GetLastMove(-1);
    const int expected = this->matchIsOwn ? s.GetTurnNumber() : s.GetTurnNumber() + 1;
    if (r.GetTurnNumber() != expected)
    {
        return false;
    }
    return r.GetPlayer() != s.GetPlayer();
}

//------------------------------------------------------------------------------
void
HvCommunicationManager::OnFrame()
{
    if ((App() && App()->IsGamePaused()) || !this->awaitingAnswer || !Gui())
    {
        return;
    }
    const int answer = Gui()->messageBoxAnswer;
    if (0 == answer)
    {
        return;
    }
    Gui()->messageBoxAnswer = 0;
    if (2 == answer)
    {
        this->CancelDroppedMatch();
        return;
    }
    this->awaitingAnswer = false;
    if (HvFreeplayDropServices::HasInstance())
    {
        HvFreeplayDropServices::Instance()->SetMatchFile(this->droppedPath);
    }
    this->CopyToMultiplayerSessions();
    if (Gui()->IsWindowOpen(0))
    {
        return;
    }
    if (App() && App()->GetStateName() == "Game")
    {
        App()->ResetMatch();
        App()->SetMainScreenWindow(0);
        App()->RequestState("MainScreen");
    }
    else
    {
        if (HvFreeplayDropServices::HasInstance())
        {
            HvFreeplayDropServices::Instance()->ResetSettings();
        }
        Gui()->OpenWindow(0);
    }
}

void
HvCommunicationManager::ResetDrop()
{
    this->dropPending = false;
    this->matchIsOwn = false;
    this->awaitingAnswer = false;
    this->droppedPath.Clear();
    this->receivedMatch.GetClientSetups().Clear();
    this->receivedMatch.GetTurns().Clear();
}

void
HvCommunicationManager::CancelDroppedMatch()
{
    this->ResetDrop();
    if (!App() || App()->GetStateName() != "Game")
    {
        return;
    }
    if (App()->GetGamePhase() > 2)
    {
        const bool busy = HvCommandServices::HasInstance() && HvCommandServices::Instance()->IsBusy();
        if (!busy && Gui())
        {
            Gui()->RestoreHud();
        }
        return;
    }
    const int former = App()->GetNextGamePhase();
    App()->SetNextGamePhase(0);
    App()->ResetMatch();
    App()->SetMainScreenWindow(4 == former ? 4 : 8);
    App()->RequestState("MainScreen");
}

//------------------------------------------------------------------------------
zString
HvCommunicationManager::MultiplayerSessionName(const zString& fileName)
{
    if (fileName.FindCharIndex(')', 0) < 0 || fileName.FindCharIndex('(', 0) < 0)
    {
        return fileName;
    }
    zString name = fileName;
    name.TerminateAtIndex(name.FindCharIndex('(', 0));
    name.TrimRight(" ");
    name.Append(".hvs");
    return name;
}

bool
HvCommunicationManager::CopyToMultiplayerSessions()
{
    if (this->droppedPath.FindStringIndex("multiplayer_sessions", 0) >= 0)
    {
        return false;
    }
    const zString name = MultiplayerSessionName(FilePart(this->droppedPath));
    if (name == ".hvs" || !Loader::UserProfile::IsValidName(name))
    {
        z_printf("HvCommunicationManager: no copy of '%s' is kept\n", this->droppedPath.Get());
        return false;
    }
    zFileServer2* fs = zFileServer2::Instance();
    if (!fs->DirectoryExists(SessionsFolder))
    {
        fs->MakePath(SessionsFolder);
    }
    const zString target = zString(SessionsFolder) + name;
    if (!fs->CopyFile(this->droppedPath, target))
    {
        return false;
    }
    this->droppedPath = target;
    return true;
}

//------------------------------------------------------------------------------
void
HvCommunicationManager::LoadDroppedMatch()
{
    const zString id = this->ReadReceivedMatch(this->droppedPath);
    if (id.IsEmpty() || 2 != this->receivedMatch.GetClientSetups().Size())
    {
        this->Refuse(this->droppedPath, "it no longer reads as a remote match");
        this->ResetDrop();
        return;
    }
    this->matchIsOwn = HasSessionMarker(id);
    const int c = this->receivedMatch.GetCurrentPlayer();
    const bool localTurn = !((1 == c && !this->matchIsOwn) || (2 == c && this->matchIsOwn));
    if (HvCommandServices::HasInstance())
    {
        HvCommandServices::Instance()->SetLocalTurn(localTurn);
    }
    HvFreeplayDropServices* freeplay = HvFreeplayDropServices::HasInstance() ? HvFreeplayDropServices::Instance() : 0;
    if (freeplay)
    {
        freeplay->SetPlayerTypes(this->matchIsOwn ? 1 : 2, this->matchIsOwn ? 2 : 1);
        zString first = this->receivedMatch.GetClientSetups()[0].GetPlayerName();
        zString second = this->receivedMatch.GetClientSetups()[1].GetPlayerName();
        first.UTF8toANSI();
        second.UTF8toANSI();
        freeplay->SetPlayerNames(first, second);
    }
    if (HvSessionManager::HasInstance())
    {
        HvSessionManager::Instance()->ClearSetupsAndTurns();
        HvSessionManager::Instance()->SetReceivedMatchName(MatchName(this->droppedPath));
    }
    if (HvProfileServices::HasInstance())
    {
        HvProfileServices::Instance()->CreateSessionDatabase(id + ".db4");
    }
    if (freeplay)
    {
        freeplay->ContinueMatch(this->receivedMatch.GetMapName(), this->droppedPath, false);
    }
    else
    {
        z_printf("HvCommunicationManager: no free-play set-up in this program; the dropped match is not loaded\n");
    }
    this->ResetDrop();
}

//------------------------------------------------------------------------------
bool
HvCommunicationManager::ReadWholeFile(const zString& path, zString& text)
{
    zFile* file = zFileServer2::Instance()->NewFileObject();
    bool ok = file->Open(path, "rb");
    if (ok)
    {
        std::string result;
        char buf[1024];
        int n = 0;
        while (ok && (n = file->Read(buf, sizeof(buf))) > 0)
        {
            result.append(buf, n);
            ok = (int)result.size() <= MaxFileSize;
        }
        file->Close();
        if (ok)
        {
            text.Set(result.data(), (int)result.size());
        }
    }
    file->Release();
    return ok;
}

zString
HvCommunicationManager::ReadMatchText(const zString& path, bool keep)
{
    if (Extension(path) != "hvs")
    {
        z_printf("HvCommunicationManager: '%s': Wrong file type!\n", path.Get());
        if (Gui())
        {
            Gui()->ShowMessageBox(LocaleText("wrongMatchFileType"), false);
        }
        return zString();
    }
    zString text;
    if (!ReadWholeFile(path, text))
    {
        return zString();
    }
    if (!keep && HvSessionManager::HasInstance())
    {
        HvSessionManager::Instance()->LoadMatchText(text);
    }
    return text;
}

bool
HvCommunicationManager::WriteMatchFile(const zString& text, const zString& path)
{
    zFile* file = zFileServer2::Instance()->NewFileObject();
    bool ok = file->Open(path, "w");
    if (ok)
    {
        ok = text.IsEmpty() || file->Write(text.Get(), text.Length()) == text.Length();
        file->Close();
        if (zString::MatchPattern(path, "*save/*") && Gui())
        {
            Gui()->ShowMiniMessageBox(LocaleText("savingInProgress"));
        }
    }
    file->Release();
    if (!ok)
    {
        z_printf("HvCommunicationManager: '%s' could not be written\n", path.Get());
    }
    return ok;
}

int
HvCommunicationManager::ReadMapFile(HvMap& map, const zString& path)
{
    if (Extension(path) != "xml")
    {
        z_printf("HvCommunicationManager: map '%s' is no '.xml' file\n", path.Get());
        if (Gui())
        {
            Gui()->ShowMessageBox(LocaleText("wrongFileType"), true);
        }
        return WrongMapFileType;
    }
    zString text;
    if (!ReadWholeFile(path, text))
    {
        z_printf("HvCommunicationManager: map '%s' cannot be read\n", path.Get());
        return MapFileNotReadable;
    }
    const int code = map.Read(text, false);
    if (0 != code)
    {
        z_printf("HvCommunicationManager: map '%s': %s\n", path.Get(), map.GetReadError().Get());
        return code | MapNotRead;
    }
    return 0;
}
} // namespace Managers
