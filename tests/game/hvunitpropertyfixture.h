#pragma once
//------------------------------------------------------------------------------
//  hvunitpropertyfixture.h
//
//  Units with their move property on the stock map's tiles, a test clock,
//  a camera, and stand-ins for the sound manager, the effects and the
//  command manager that write down what they are told.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/attr/attributes.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/messages/hvmessages.h"
#include "game/properties/hvmoveproperty.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvsoundservices.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"

namespace HvMoveTest
{
extern double FrameTime;
extern std::vector<std::string> Log;
std::string TakeLog();

class Sounds : public HvSoundServices
{
public:
    // A set holds a sound started twice only once, so a single StopSound ends it, though Log shows
    // both starts.
    void PlaySound(const zString& n, int) override { Log.push_back(std::string("play ") + n.Get()); playing.insert(n.Get()); }
    void StopSound(const zString& n, int) override { Log.push_back(std::string("stop ") + n.Get()); playing.erase(n.Get()); }
    bool IsPlaying(const zString& n, int) const override { return playing.count(n.Get()) > 0; }
    void PauseSound(const zString&, int, bool) override {}
    void StopAllEffects() override {}
    void PauseAllSounds() override {}
    void ResumeAllSounds() override {}
    std::set<std::string> playing;
};

class Commands : public HvCommandServices
{
public:
    bool IsRunningCommandList() const override { return false; }
    bool IsReplayingTurns() const override { return false; }
    void OnBuildingOccupied(const vector3&, Game::HvBuilding*) override {}
    void ExecuteMenuAction(int type) override { Log.push_back("menu action " + std::to_string(type)); }
    void SetUnitDestroying(bool on) override { Log.push_back(on ? "destroying" : "destroyed"); }
};

class Effects : public HvEffectServices
{
public:
    // Handles count from 1, as the size of names after the append: the first effect started gets
    // 1, the second 2. A name put in missing gets 0, but its start is still logged.
    int StartEffect(const zString& name, const matrix44&) override
    {
        Log.push_back(std::string("effect ") + name.Get());
        if (this->missing.count(name.Get()))
        {
            return 0;
        }
        this->names.push_back(name.Get());
        return int(this->names.size());
    }
    // The entry in names stays, so later handles remain unique and older ones still find their
    // name.
    void RemoveEffect(int handle) override { Log.push_back("remove effect"); }
    // Takes a handle that StartEffect gave out, not 0: handle 2 looks up names[1]. A name without
    // an entry in durations lasts 1.0.
    double GetEffectDuration(int handle) const override
    {
        auto d = this->durations.find(this->names[handle - 1]);
        return d == this->durations.end() ? 1.0 : d->second;
    }
    std::vector<std::string> names;
    std::map<std::string, double> durations;
    std::set<std::string> missing;
};

/// writes down the tiles the camera is sent to
class Camera : public Message::Port
{
    FoundationDeclareClass(Camera);
public:
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::HvMoveMessage::Id);
        this->RegisterMessage(Message::HvShakeCamera::Id);
        Message::Port::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::HvShakeCamera::Id))
        {
            Log.push_back("shake");
            return;
        }
        // Whatever is not a shake is cast to a move message unchecked, so another id registered
        // above needs its own branch before this line.
        Log.push_back("camera " + std::to_string(static_cast<Message::HvMoveMessage*>(msg)->tile));
    }
};


class HvMoveFixture : public TestSupport::KernelFixture
{
public:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(this->Path("proj/export/maps"));
        fs::copy_file(fs::path(TestSupport::SourceDir()) / "export/maps/01_best_behavior_1.xml",
                      this->Path("proj/export/maps/01_best_behavior_1.xml"));
        fs::create_directories(this->Path("user"));
        // Set before the map is loaded, since "proj" leads to the copy made above. A bare fs is
        // the std::filesystem alias here, not this member.
        this->fs->SetAssign("proj", this->Path("proj").c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->map = Managers::HvMapManager::Create();
        this->map->OnLoad();
        ASSERT_GT(this->map->GetNumTiles(), 30);
        Log.clear();
        FrameTime = 0.125;
        // The lambda reads FrameTime at each call, so a test can change the value between frames
        // without setting the clock again.
        Properties::HvMoveProperty::SetClock([]() { return FrameTime; });
        this->sounds = new Sounds;
        this->effects = new Effects;
        this->commands = new Commands;
        this->input = Managers::HvInputManager::Create();
        this->cameraEntity = Game::Entity::Create();
        this->camera = Camera::Create();
        this->cameraEntity->GetDispatcher()->AttachPort(this->camera.get_unsafe());
        this->input->SetActiveCamera(this->cameraEntity.get_unsafe());
    }
    void TearDown() override
    {
        this->Detach();
        this->cameraEntity->GetDispatcher()->RemovePort(this->camera.get_unsafe());
        this->prop = 0;
        this->unit = 0;
        this->input = 0;
        delete this->commands;
        delete this->effects;
        delete this->sounds;
        Properties::HvMoveProperty::SetClock(0);
        this->map = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// a unit of that owner, letter and base type on the tile, facing +z
    void MakeUnit(int tile, int owner = 1, const char* letter = "A", int baseType = 1)
    {
        // Lets a test call MakeUnit again: the earlier property leaves its unit before both
        // pointers are replaced.
        this->Detach();
        this->unit = Game::HvUnit::Create();
        this->unit->SetInt(Game::HvUnit::Owner, owner);
        this->unit->SetString(1, letter);
        this->unit->SetInt(3, baseType);
        matrix44 m;
        m.set_translation(this->map->TileIndexToPosition(tile));
        this->unit->SetWorldTransform(m);
        this->prop = Properties::HvMoveProperty::Create();
        this->unit->AttachProperty(this->prop.get_unsafe());
        this->unit->GetDispatcher()->AttachPort(this->prop.get_unsafe());
    }
    void Detach()
    {
        // Does nothing without a unit or when the port is already off. Otherwise it undoes both
        // links made by MakeUnit, the port and the property.
        if (this->unit.isvalid() && this->unit->GetDispatcher()->HasPort(this->prop.get_unsafe()))
        {
            this->unit->GetDispatcher()->RemovePort(this->prop.get_unsafe());
            this->unit->RemoveProperty(this->prop.get_unsafe());
        }
    }
    /// a straight path of tiles, start last
    void Move(std::vector<int> tiles)
    {
        Ptr<Message::HvMoveMessage> msg = Message::HvMoveMessage::Create();
        for (int t : tiles)
        {
            msg->path.Append(t);
        }
        this->unit->SendSync(msg.get_unsafe());
    }
    bool Busy() const { return this->unit->IsMoving() || this->unit->IsTurning(); }
    /// frames until the unit stands, at most 100
    int RunToRest()
    {
        int frames = 0;
        // The cap ends the loop for a unit that never rests, so a result of 100 may mean it is
        // still busy. A unit already at rest gives 0 without running a frame. FrameTime is not
        // advanced here.
        while (this->Busy() && frames < 100)
        {
            this->prop->OnBeginFrame();
            frames++;
        }
        return frames;
    }
    void SetRiver(int tile)
    {
        // The tile gets a new terrain; changing the present one would also change it for any other
        // tile sharing it.
        Ptr<Game::HvTerrain> river = Game::HvTerrain::Create();
        river->SetInt(Game::HvTerrain::TileBaseType, 3);
        this->map->GetTile(tile)->terrain = river;
    }
    vector3 Position() const { return this->unit->GetWorldTransform().pos_component(); }
    int Width() const { return this->map->GetMapWidth(); }

    Ptr<Managers::HvMapManager> map;
    Ptr<Managers::HvInputManager> input;
    Ptr<Game::Entity> cameraEntity;
    Ptr<Camera> camera;
    Ptr<Game::HvUnit> unit;
    Ptr<Properties::HvMoveProperty> prop;
    Sounds* sounds = 0;
    Effects* effects = 0;
    Commands* commands = 0;
};
} // namespace HvMoveTest
