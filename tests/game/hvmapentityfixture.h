/*
 * Lets tests run game code against small in-memory services and compare the outcome as plain text.
 * A test sets the public fields a fake answers from, runs the code, then reads the lines, captures
 * or tiles left behind. The map fake is the one with real behaviour: creating and placing units
 * fills the same tile array that lookups and removals use. The message log and the console capture
 * hand over their text through Take, which empties them, so successive checks see just what
 * happened in between.
 */
#pragma once
//------------------------------------------------------------------------------
//  hvmapentityfixture.h
//
//  Stand-ins for the managers the map entities and the turn bookkeeping
//  talk to (live map, session, command manager, in-game windows, visual
//  effects), a port that writes down the messages an entity gets, and a
//  capture of the console.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "framework/message/entitymessages.h"
#include "framework/message/port.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmapservices.h"
#include "game/services/hvshellservices.h"
#include "support/coreserver.h"

namespace HvMapEntityTest
{
/// the messages an entity got, one short line each
class MsgLog : public Message::Port
{
    FoundationDeclareClass(MsgLog);
public:
    // An id registered here needs its own branch in HandleMessage, because the last branch there
    // casts without checking the id.
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::ShowUnitMarker::Id);
        this->RegisterMessage(Message::BuildingSetBlinking::Id);
        this->RegisterMessage(Message::UpdateHealthMessage::Id);
        this->RegisterMessage(Message::UpdateShaderParams::Id);
        this->RegisterMessage(Message::GfxSetVisible::Id);
        this->RegisterMessage(Message::UpdateTransform::Id);
        Message::Port::SetupAcceptedMessages();
    }
    // Turns the message into one line of at most 255 characters; a longer texture name is cut. For
    // example, a health message with value 7 becomes "health 7".
    void HandleMessage(Message::Msg* msg) override
    {
        char buf[256];
        if (msg->CheckId(Message::ShowUnitMarker::Id))
        {
            snprintf(buf, sizeof(buf), "marker %d", int(static_cast<Message::ShowUnitMarker*>(msg)->show));
        }
        else if (msg->CheckId(Message::BuildingSetBlinking::Id))
        {
            auto* m = static_cast<Message::BuildingSetBlinking*>(msg);
            // The colour is padded to eight hex digits, so 0xff00 reads "blink 1 0000ff00" when
            // blinking is on.
            snprintf(buf, sizeof(buf), "blink %d %08x", int(m->blink), m->colour);
        }
        else if (msg->CheckId(Message::UpdateHealthMessage::Id))
        {
            snprintf(buf, sizeof(buf), "health %d", static_cast<Message::UpdateHealthMessage*>(msg)->value);
        }
        else if (msg->CheckId(Message::UpdateShaderParams::Id))
        {
            auto* m = static_cast<Message::UpdateShaderParams*>(msg);
            snprintf(buf, sizeof(buf), "shader %d %s", m->parameter, m->texture.Get());
        }
        else if (msg->CheckId(Message::GfxSetVisible::Id))
        {
            snprintf(buf, sizeof(buf), "visible %d", int(static_cast<Message::GfxSetVisible*>(msg)->GetVisible()));
        }
        else
        {
            // Just the translation is logged; a change of rotation or scale alone gives the same
            // line.
            vector3 t = static_cast<Message::UpdateTransform*>(msg)->GetMatrix().pos_component();
            snprintf(buf, sizeof(buf), "transform %g %g %g", t.x, t.y, t.z);
        }
        this->lines.push_back(buf);
    }
    /// the lines so far, joined by ", ", and forgets them
    std::string Take()
    {
        std::string s;
        for (const std::string& l : this->lines) s += (s.empty() ? "" : ", ") + l;
        this->lines.clear();
        return s;
    }
    std::vector<std::string> lines;
};

/// a message log attached to the entity
inline Ptr<MsgLog>
Listen(Game::Entity* e)
{
    // The returned pointer shares ownership, so the test can still read the log after the entity
    // is gone.
    Ptr<MsgLog> log = MsgLog::Create();
    e->AttachPort(log);
    return log;
}

//------------------------------------------------------------------------------
class PrintRecorder : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    std::string text;
};

/// what goes through the console while it lives
class PrintCapture
{
public:
    // Whether a core server exists has to be noted before the body opens one; afterwards the
    // answer would be yes in either case.
    PrintCapture() : recorder(new PrintRecorder), ownCore(!Core::CoreServer::HasInstance())
    {
        TestSupport::OpenCoreServer();
        IO::Console::Instance()->AttachHandler(this->recorder);
    }
    // The handler comes off while the console is still up. The core server is released only if
    // there was none at construction, so one set up by a surrounding fixture outlives the capture.
    ~PrintCapture()
    {
        IO::Console::Instance()->RemoveHandler(this->recorder);
        if (this->ownCore)
        {
            TestSupport::ReleaseCoreServer();
        }
    }
    std::string Take()
    {
        std::string s = this->recorder->text;
        this->recorder->text.clear();
        return s;
    }

private:
    Ptr<PrintRecorder> recorder;
    bool ownCore;
};

//------------------------------------------------------------------------------
/// a map of width x height tiles 8 apart, tile 0 at the origin
class FakeMap : public HvMapServices
{
public:
    FakeMap(int w, int h) : width(w), height(h), tiles(w * h) {}
    int GetNumTiles() const override { return this->width * this->height; }
    // Rounds to the nearest tile centre and clamps to the border, so a position off the map still
    // gives a valid index. With width 4 and height 3, x 13 and z 8 give column 2, row 1 and index
    // 6; x -20 gives column 0.
    int PositionToTileIndex(float x, float, float z) const override
    {
        int col = std::max(0, std::min(this->width - 1, int(std::lround(x / 8.0f))));
        int row = std::max(0, std::min(this->height - 1, int(std::lround(z / 8.0f))));
        return row * this->width + col;
    }
    // The inverse for tile centres: index 6 at width 4 is column 2, row 1, so (16, 0, 8).
    vector3 TileIndexToPosition(int index) const override
    {
        return vector3(float(index % this->width) * 8.0f, 0.0f, float(index / this->width) * 8.0f);
    }
    Game::HvUnit* GetUnitOnTile(int index) override
    {
        // An empty tile holds a null pointer, which comes back as 0 just like an index off the
        // map.
        return (index >= 0 && index < this->GetNumTiles()) ? this->tiles[index].get_unsafe() : 0;
    }
    Game::HvUnit* CreateUnit(const vector3& position, const zString& letter, int owner) override
    {
        // One capital letter from A to K is accepted; anything else returns 0 before a unit is
        // made or a tile touched.
        if (letter.Length() != 1 || letter.Get()[0] < 'A' || letter.Get()[0] > 'K')
        {
            return 0;
        }
        Ptr<Game::HvUnit> u = Game::HvUnit::Create();
        u->SetString(Game::HvUnit::UnitId, letter);
        u->SetInt(Game::HvUnit::Owner, owner);
        // The unit snaps to the tile centre and replaces whatever unit the tile held.
        this->Place(u, this->PositionToTileIndex(position.x, position.y, position.z));
        this->created.push_back(u);
        return u;
    }
    // The index must be on the map. This drops the tile's reference only; a unit from CreateUnit
    // lives on in created.
    void RemoveUnitFromTile(int index) override { this->tiles[index] = 0; }
    int GetTerrainRepair(const zString& rowName) const override
    {
        auto it = this->repair.find(rowName.Get());
        return it == this->repair.end() ? 0 : it->second;
    }

    /// puts the entity at the tile's position and, for a unit, on the tile
    void Place(Game::HvEntity* e, int index)
    {
        matrix44 m;
        m.set_translation(this->TileIndexToPosition(index));
        e->SetTransform(m);
        if (e->IsA(Game::HvUnit::RTTI))
        {
            this->tiles[index] = static_cast<Game::HvUnit*>(e);
        }
    }

    int width;
    int height;
    std::vector<Ptr<Game::HvUnit>> tiles;
    // Units made through CreateUnit, in order, kept alive here even once they have left their
    // tile.
    std::vector<Ptr<Game::HvUnit>> created;
    // Repair value by row name; a row not entered counts as 0.
    std::map<std::string, int> repair;
};

//------------------------------------------------------------------------------
class FakeShell : public HvShellServices
{
public:
    int GetTurnNumber(bool replaying) const override { return replaying ? this->replayTurn : this->turns; }
    // A letter without an entry gives -1, which keeps it apart from an entry of 0 points.
    int GetOccupationPoints(const zString& letter) const override
    {
        auto it = this->occupationPoints.find(letter.Get());
        return it == this->occupationPoints.end() ? -1 : it->second;
    }
    HvMatchStatistics* GetMatchStatistics() override { return &this->statistics; }

    int turns = 0;
    int replayTurn = 0;
    std::map<std::string, int> occupationPoints;
    HvMatchStatistics statistics;
};

class FakeCommand : public HvCommandServices
{
public:
    bool IsRunningCommandList() const override { return this->running; }
    bool IsReplayingTurns() const override { return this->replaying; }
    void OnBuildingOccupied(const vector3& position, Game::HvBuilding* building) override
    {
        this->captures.push_back({ position, building });
    }

    bool running = false;
    bool replaying = false;
    struct Capture
    {
        vector3 position;
        // Not owned: the building must still exist when a test looks into it.
        Game::HvBuilding* building;
    };
    std::vector<Capture> captures;
};

class FakeInterface : public HvInterfaceServices
{
public:
    void SetHeadquartersBlinking(bool blink, int owner) override
    {
        this->log.push_back(std::string("hq ") + (blink ? "on " : "off ") + std::to_string(owner));
    }
    bool HasTaskBar() const override { return this->taskBar; }
    // Logs even while taskBar is false, so a test can tell whether the caller asked HasTaskBar
    // first.
    void SetTaskBarMoney(int playerIndex, int amount) override
    {
        this->log.push_back("money " + std::to_string(playerIndex) + " " + std::to_string(amount));
    }

    bool taskBar = true;
    std::vector<std::string> log;
};

class FakeEffects : public HvEffectServices
{
public:
    int StartEffect(const zString& name, const matrix44& transform) override
    {
        this->log.push_back(std::string("start ") + name.Get());
        this->at = transform.pos_component();
        // Handles count up from 1, so 0 is never handed out and a "remove 2" line belongs to the
        // second effect started.
        return ++this->lastHandle;
    }
    void RemoveEffect(int handle) override { this->log.push_back("remove " + std::to_string(handle)); }

    int lastHandle = 0;
    // Position of the latest effect started; earlier ones are overwritten.
    vector3 at;
    std::vector<std::string> log;
};
} // namespace HvMapEntityTest
