//------------------------------------------------------------------------------
//  The graphics of map units and buildings on the bundled resources:
//  state tables built from a resource's "model" node, the game graphics
//  property (states, unit cursors, blinking, shader parameters), the health
//  and capture bars (fill, visibility, drawn fill read back) and the damage
//  numbers in the GUI manager's overhead window. A real render device,
//  graphics server and UI server; HALVANE_KEEP_SHOTS=DIR keeps the bar
//  pictures as DIR/hvbars_*.png.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/gfx2/zshaderparams.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/ztransformnode.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/variable/zvariableserver.h"
#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/cell.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/server.h"
#include "framework/input2/inputserver.h"
#include "framework/managers/entitymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/properties/stateproperty.h"
#include "framework/ui/overheadtextlabel.h"
#include "framework/ui/server.h"
#include "framework/ui/textlabel.h"
#include "framework/util/gfxlevel.h"
#include "game/attr/hvattributes.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvunit.h"
#include "game/graphics/hvgfxentity.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/messages/hvmessages.h"
#include "game/properties/healthbargraphicsproperty.h"
#include "game/properties/hventity/hvgraphicsproperty.h"
#include "game/properties/hvoverheadproperty.h"
#include "game/tools/hvstategfxutil.h"
#include "support/graphicsworld.h"
#include "support/testpaths.h"

using Properties::HealthBarGraphicsProperty;
using Properties::HvGraphicsProperty;
using Properties::HvOverheadProperty;

namespace HvUnitGfxTest
{
// Shared by all recorders of the program, so it has to be emptied between tests; SetUp does that,
// and TakeLog after each look.
std::vector<std::string> Log;

/// writes down the state nodes and shader parameters its entity is sent
class Recorder : public Game::Property
{
    FoundationDeclareClass(Recorder);
public:
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::ConfigureStates::Id);
        this->RegisterMessage(Message::UpdateShaderParams::Id);
        Game::Property::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        // Anything that is not ConfigureStates is cast to UpdateShaderParams without a check.
        // Another message registered above needs a branch of its own here.
        if (msg->CheckId(Message::ConfigureStates::Id))
        {
            std::string s = "states";
            const Message::ConfigureStates::StateNodes& nodes = static_cast<Message::ConfigureStates*>(msg)->GetStateNodes();
            for (IndexT i = 0; i < nodes.Size(); i++)
                s += std::string(" ") + nodes[i]->GetName();
            Log.push_back(s);
        }
        else
        {
            Message::UpdateShaderParams* m = static_cast<Message::UpdateShaderParams*>(msg);
            char buf[64];
            // One decimal is enough for the values compared, and it avoids rounding noise: 0.2f is
            // logged as "0.2".
            snprintf(buf, sizeof(buf), "param %d %.1f", m->parameter, m->value);
            Log.push_back(buf);
        }
    }
};
FoundationImplementClass(HvUnitGfxTest::Recorder, Game::Property);

// Joins the entries and empties the log, so each check sees only what arrived since the one
// before. Two messages give "param 25 0.2, param 25 1.0", so a message sent twice also fails a
// check that expects one.
std::string TakeLog()
{
    std::string s;
    for (const std::string& l : Log)
        s += (s.empty() ? "" : ", ") + l;
    Log.clear();
    return s;
}

class HvUnitGfx : public TestSupport::GraphicsWorldFixture
{
protected:
    void SetUp() override
    {
        // Must be set before the device opens, and must match the 256 by 256 pixels that Draw
        // reads back.
        this->displayWidth = 256;
        this->displayHeight = 256;
        TestSupport::DeviceFixture::SetUp();
        // A skip in the base leaves only the base's SetUp. Without this return the rest would run
        // with no device.
        if (this->IsSkipped())
            return;
        Log.clear();
        const std::string data = TestSupport::SourceDir() + "/data";
        this->fs->SetAssign("gfxlib", (data + "/gfxlib").c_str());
        this->fs->SetAssign("customizingTex", this->Path("custom").c_str());
        this->fs->SetAssign("fallbackTex", "textures:");
        this->OpenGraphicsWorld(bbox3(vector3(0, 0, 0), vector3(200, 40, 200)), 2);
        // For the same reason a failed ASSERT while opening the world has to be picked up here.
        if (this->HasFatalFailure())
            return;
        this->AddSun(vector4(1, 1, 1, 1), vector4(0.4f, 0.4f, 0.4f, 1), 1000.0f, -1.2f, 80.0f);
        this->clock = Game::GameTimeSource::Create();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        // Created last, so that a valid pointer tells TearDown that SetUp got to its end.
        this->entities = Managers::EntityManager::Create();
    }
    void TearDown() override
    {
        if (this->entities.isvalid())
        {
            // The entities leave first, while level, windows and clock still exist, because their
            // properties take cursors, bars and labels away as they go.
            this->entities->RemoveAllEntities();
            this->made.clear();
            this->entities = 0;
            // The GUI manager is released before the UI server closes, since its overhead window
            // lives there.
            this->gui = 0;
            this->ui->Close();
            this->ui = 0;
            this->input->Close();
            this->input = 0;
            this->clock = 0;
        }
        TestSupport::GraphicsWorldFixture::TearDown();
    }

    /// a unit (or a building) of the category on its own table, not yet attached
    Ptr<Game::Entity> Make(bool unit, const char* graphics, int owner, std::initializer_list<Ptr<Game::Property>> props)
    {
        // Each entity gets a table of its own with a single row, so attributes written by one
        // can't show up in another.
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        for (const Attr::AttributeDefinition* d : { &Attr::Transform, &Attr::Graphics, &Attr::Owner, &Attr::State,
                                                    &Attr::StateBaseTransform, &Attr::StateBaseTransformSet,
                                                    &Attr::EntityTriggerRadius })
            t->AddColumn(*d);
        t->EndAddColumns();
        const int row = t->AddRow();
        t->SetString(Attr::Graphics, row, graphics);
        t->SetInt(Attr::Owner, row, owner);
        t->SetString(Attr::State, row, "idle");
        Ptr<Game::Entity> e;
        if (unit)
        {
            Ptr<Game::HvUnit> u = Game::HvUnit::Create();
            // A unit carries owner and points itself, beside the owner in its table row, so both
            // places are filled. 10 of 10 is the full bar the bar tests start from.
            u->SetInt(HvMapUnit::Owner, owner);
            u->SetInt(HvMapUnit::UnitStructurePoints, 10);
            u->SetInt(HvMapUnit::UnitMaxStructurePoints, 10);
            e = u.get();
            e->SetCategory("Units");
        }
        else
        {
            // A building gets no points here. BarFillAndVisibility sets them after attaching.
            Ptr<Game::HvBuilding> b = Game::HvBuilding::Create();
            e = b.get();
            e->SetCategory("Buildings");
        }
        e->SetEntityPool(Game::Entity::LivePool);
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        for (const Ptr<Game::Property>& p : props)
            e->AttachProperty(p);
        // The list holds a reference to each entity until TearDown, even after Remove. That is why
        // the render loops ask IsActive first.
        this->made.push_back(e);
        return e;
    }
    /// activated, loaded and started, as in a running game
    void Attach(Game::Entity* e)
    {
        this->entities->AttachEntity(e);
        e->OnLoad();
        e->OnStart();
    }
    /// out of the world at once
    void Remove(Game::Entity* e)
    {
        this->entities->RemoveEntity(e);
        // The frame step carries out the removal, so a test can check the result directly after
        // Remove.
        this->entities->OnFrame();
    }
    // Sends the internal message straight to the entity, so the graphics property can be tested
    // with a state name that never went through the state property.
    void SwitchState(Game::Entity* e, const char* name)
    {
        Ptr<Message::InternalSwitchActiveState> m = Message::InternalSwitchActiveState::Create();
        m->SetStateName(name);
        e->SendSync(m.get_unsafe());
    }
    // Only the message carries the value; this helper leaves the unit's own points attribute
    // alone. SendSync handles the message before it returns, so the bar can be checked on the next
    // line.
    void Health(Game::Entity* e, int value)
    {
        Ptr<Message::UpdateHealthMessage> m = Message::UpdateHealthMessage::Create();
        m->value = value;
        e->SendSync(m.get_unsafe());
    }
    void Blink(Game::Entity* e, bool on)
    {
        Ptr<Message::BuildingSetBlinking> m = Message::BuildingSetBlinking::Create();
        m->blink = on;
        e->SendSync(m.get_unsafe());
    }
    /// the game clock to t, then the entities' render step
    void RenderAt(double t)
    {
        // UpdateTime wants a step, so the target time is turned into one: from 0.7, RenderAt(0.75)
        // advances the clock by 0.05. Times within a test must not go backwards.
        this->clock->UpdateTime(t - this->clock->GetTime());
        for (const Ptr<Game::Entity>& e : this->made)
            if (e->IsActive())
                e->OnRender();
    }
    /// the level drawn from above the origin; the picture, RGBA
    std::vector<unsigned char> Draw(const char* keepName)
    {
        matrix44 cam;
        // A quarter turn about the x axis points the view straight down, from 25 units above the
        // ground.
        cam.rotate_x(-1.5707963f);
        cam.set_translation(vector3(0, 25, 0));
        this->level->GetCamera()->SetTransform(cam);
        std::vector<unsigned char> px(256 * 256 * 4);
        // Two frames are drawn and only the second is read, so what the first one sets up is
        // already in place in the picture.
        for (int pass = 0; pass < 2; pass++)
        {
            for (const Ptr<Game::Entity>& e : this->made)
                if (e->IsActive())
                    e->OnRender();
            // If the frame can't begin, the buffer keeps its zeros and Count finds no pixel of any
            // bright colour.
            if (this->graphics->BeginRender())
            {
                this->graphics->Render();
                if (1 == pass)
                {
                    // Read after Render but before EndRender, while the frame just drawn is still
                    // open.
                    this->gfx->GetDevice().ReadPixels(0, 0, 256, 256, px.data());
                    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
                        this->gfx->SaveScreenshot((std::string(keep) + "/hvbars_" + keepName + ".png").c_str(), zTexture2::PNG);
                }
                this->graphics->EndRender();
            }
        }
        return px;
    }
    // Applies the test to red, green and blue of each pixel and skips alpha. The test is a plain
    // function pointer, so only lambdas without captures fit.
    static int Count(const std::vector<unsigned char>& px, bool (*test)(int, int, int))
    {
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            n += test(px[i], px[i + 1], px[i + 2]) ? 1 : 0;
        return n;
    }
    // Returns -1 when the entity has no override of its own, a value these tests never send, so
    // "not set" can't be taken for a dimmed 0.2.
    static float Intensity(Graphics::Entity* e)
    {
        zShaderParams& p = e->GetRenderContext().GetShaderOverrides();
        return p.IsParameterValid(zShaderState::MatEmissiveIntensity)
                   ? p.GetArg(zShaderState::MatEmissiveIntensity).GetFloat()
                   : -1.0f;
    }

    Ptr<Game::GameTimeSource> clock;
    Ptr<Input2::InputServer> input;
    Ptr<UI::Server> ui;
    Ptr<Managers::EntityManager> entities;
    // Stays null unless a test creates it. Only the tests on drawn bars and damage numbers do, so
    // the others also show that the properties manage without it.
    Ptr<Managers::HvGuiManager> gui;
    std::vector<Ptr<Game::Entity>> made;
};
} // namespace HvUnitGfxTest

using namespace HvUnitGfxTest;

//------------------------------------------------------------------------------
TEST_F(HvUnitGfx, StateTablesFromTheResourcesModelNode)
{
    Ptr<Recorder> rec = Recorder::Create();
    Ptr<Game::Entity> e = this->Make(true, "units/u_soldier_blue", 1, { rec });
    matrix44 at;
    at.set_translation(vector3(8, 0, 16));
    struct
    {
        const char* resource;
        // An empty string means that no ConfigureStates message was sent; "states" alone means one
        // was sent with an empty list.
        const char* configure;
        std::vector<std::string> names;
        const char* firstResource;
        const char* firstShadow;
    } cases[] = {
        // the table sorted by name; the nodes in child order
        { "units/u_soldier_blue", "states idle move shoot hit explode river normal",
          { "explode", "hit", "idle", "move", "normal", "river", "shoot" },
          "units/u_soldier_blue/model/explode", "units/u_soldier_blue/shadow/explode" },
        { "units/u_soldier_blue//", "states idle move shoot hit explode river normal",
          { "explode", "hit", "idle", "move", "normal", "river", "shoot" },
          "units/u_soldier_blue/model/explode", "units/u_soldier_blue/shadow/explode" },
        // a "model" without state nodes: an empty list, then the whole resource
        { "units/loaded_sign", "states", { "default" }, "units/loaded_sign", "" },
        // no "model" at all: no list
        { "gui/counter", "", { "default" }, "gui/counter", "" },
    };
    // Activated directly, without entering the world, because the utility is called by hand and
    // only the recorder has to receive its message.
    e->OnActivate();
    for (const auto& k : cases)
    {
        Log.clear();
        // With false, a resource without states gives one "default" entry holding the whole
        // resource. The call after the loop passes true and gets an empty table.
        HvStateGfxUtil::StateTable table = HvStateGfxUtil::CreateStateGraphicsEntities(e, k.resource, false, at);
        EXPECT_EQ(k.configure, TakeLog()) << k.resource;
        // Stops on a wrong size, because the loop below uses the table's index to read the
        // expected names.
        ASSERT_EQ((int)k.names.size(), table.Size()) << k.resource;
        for (int i = 0; i < table.Size(); i++)
        {
            EXPECT_EQ(k.names[i], table.KeyAtIndex(i).Get());
            ASSERT_EQ(1, table.ValueAtIndex(i).Size());
            Graphics::Entity* g = table.ValueAtIndex(i)[0];
            EXPECT_TRUE(g->IsA(Graphics::HvGfxEntity::RTTI));
            // The entities come out inactive; putting the shown state's into the level is the
            // property's job.
            EXPECT_FALSE(g->IsActive());
            EXPECT_EQ(vector3(8, 0, 16), g->GetTransform().pos_component());
        }
        // Index 0 is "explode" by sorting, although "idle" is the first child. The second case
        // shows that trailing slashes do not end up in the path to the state.
        EXPECT_STREQ(k.firstResource, table.ValueAtIndex(0)[0]->GetResourceName().Get());
        EXPECT_STREQ(k.firstShadow, table.ValueAtIndex(0)[0]->GetShadowResourceName().Get());
    }
    // no states and no default wanted: an empty table
    EXPECT_TRUE(HvStateGfxUtil::CreateStateGraphicsEntities(e, "units/loaded_sign", true, at).IsEmpty());
    e->OnDeactivate();
}

TEST_F(HvUnitGfx, UnitStatesAndCursorsAndTheirLifeInTheLevel)
{
    Ptr<HvGraphicsProperty> gp = HvGraphicsProperty::Create();
    Ptr<Game::Entity> u = this->Make(true, "units/u_patrol_blue", 1,
                                     { Properties::StateProperty::Create(), gp });
    this->Attach(u);
    // the saved state "idle" is shown, only its entities are in the level
    EXPECT_EQ("idle", std::string(gp->GetActiveState().Get()));
    // All seven states have their entities from the start; a switch only changes which of them are
    // active.
    EXPECT_EQ(7, gp->GetStates().Size());
    Graphics::Entity* idle = gp->GetStateEntities("idle")[0];
    Graphics::Entity* move = gp->GetStateEntities("move")[0];
    EXPECT_TRUE(idle->IsActive());
    EXPECT_FALSE(move->IsActive());
    // This list is for entities without a state property. With states, the graphics are found in
    // the state table only.
    EXPECT_TRUE(gp->GetGraphicsEntities().IsEmpty());
    ASSERT_NE(nullptr, gp->GetUnitCursor());
    EXPECT_STREQ("dummies/unit_cursor_blue", gp->GetUnitCursor()->GetResourceName().Get());
    EXPECT_TRUE(gp->GetUnitCursor()->IsActive());

    // the state property's switch swaps the entities
    Ptr<Message::SwitchActiveState> sw = Message::SwitchActiveState::Create();
    // This message takes the long way through the state property, unlike the helper SwitchState
    // used further down.
    sw->SetStateName("move");
    u->SendSync(sw);
    EXPECT_EQ("move", std::string(gp->GetActiveState().Get()));
    EXPECT_FALSE(idle->IsActive());
    EXPECT_TRUE(move->IsActive());
    // an unknown state changes nothing; the active one again moves entities and cursor
    this->SwitchState(u, "dance");
    EXPECT_EQ("move", std::string(gp->GetActiveState().Get()));
    matrix44 there;
    there.set_translation(vector3(24, 0, 8));
    // Only the attribute is written and no transform message is sent, so the repeated switch is
    // what brings entity and cursor to (24, 0, 8).
    u->SetMatrix44(Attr::Transform, there);
    this->SwitchState(u, "move");
    EXPECT_EQ(vector3(24, 0, 8), move->GetTransform().pos_component());
    EXPECT_EQ(vector3(24, 0, 8), gp->GetUnitCursor()->GetTransform().pos_component());

    // hiding hides the state, not the cursor; the cursor has a message of its own
    Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
    hide->SetVisible(false);
    u->SendSync(hide);
    EXPECT_FALSE(move->GetVisible());
    // Hiding touches only the active state's entities; the others keep their flag.
    EXPECT_TRUE(idle->GetVisible());
    EXPECT_TRUE(gp->GetUnitCursor()->GetVisible());
    Ptr<Message::ShowUnitMarker> marker = Message::ShowUnitMarker::Create();
    // Sent with its default values, which hide the cursor.
    u->SendSync(marker);
    EXPECT_FALSE(gp->GetUnitCursor()->GetVisible());

    // the graphics entities that have their resource: the shown state's
    Ptr<Message::GfxGetGraphicsEntities> ask = Message::GfxGetGraphicsEntities::Create();
    u->SendSync(ask);
    // One entity out of seven states: those of states not shown are left out of the answer.
    ASSERT_EQ(1, ask->GetEntities().Size());
    EXPECT_EQ(move, ask->GetEntities()[0].get());

    // leaving the level takes the shown state and the cursor with it
    Ptr<Graphics::HvGfxEntity> cursor = gp->GetUnitCursor();
    // The reference taken above keeps the cursor alive beyond this call, since the property gives
    // up its own and returns null afterwards.
    this->Remove(u);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(cursor->IsActive());
    EXPECT_EQ(nullptr, gp->GetUnitCursor());

    // cursor colours by owner; buildings have none
    struct
    {
        bool unit;
        int owner;
        const char* cursor;
    } owners[] = {
        { true, 1, "dummies/unit_cursor_blue" },
        { true, 2, "dummies/unit_cursor_red" },
        { true, 0, "dummies/unit_cursor_red" },
        { true, 3, "dummies/unit_cursor_red" },
        { false, 1, "" },
    };
    // Owner 1 gets blue and every other number red, including 0 and 3, so an unusual owner still
    // has a cursor.
    for (const auto& k : owners)
    {
        Ptr<HvGraphicsProperty> p = HvGraphicsProperty::Create();
        Ptr<Game::Entity> e = this->Make(k.unit, k.unit ? "units/u_soldier_red" : "buildings/b_city", k.owner,
                                         { p });
        this->Attach(e);
        // A building has no cursor, so null is turned into an empty name before comparing.
        EXPECT_STREQ(k.cursor, p->GetUnitCursor() ? p->GetUnitCursor()->GetResourceName().Get() : "") << k.owner;
        // without a state property: one plain entity of the whole resource
        ASSERT_EQ(1, p->GetGraphicsEntities().Size());
        EXPECT_TRUE(p->GetGraphicsEntities()[0]->IsA(Graphics::HvGfxEntity::RTTI));
        // Also goes to the building, where the handler finds no cursor and must do nothing.
        e->SendSync(marker);
        this->Remove(e);
    }

    // an entity made without a graphics resource (a tool's empty template)
    // gets no graphics, with or without states, and the level goes on
    for (bool withStates : { false, true })
    {
        Ptr<HvGraphicsProperty> p = HvGraphicsProperty::Create();
        Ptr<Game::Entity> e = withStates ? this->Make(false, "", 1, { Properties::StateProperty::Create(), p })
                                         : this->Make(false, "", 1, { p });
        this->Attach(e);
        EXPECT_TRUE(p->GetGraphicsEntities().IsEmpty()) << withStates;
        EXPECT_TRUE(p->GetStates().IsEmpty()) << withStates;
        this->Remove(e);
    }
}

TEST_F(HvUnitGfx, BlinkingStepsOnTheGameClock)
{
    // The property sends its blink steps as messages to its own entity, so a recorder beside it
    // sees each one.
    Ptr<Recorder> rec = Recorder::Create();
    Ptr<HvGraphicsProperty> gp = HvGraphicsProperty::Create();
    Ptr<Game::Entity> b = this->Make(false, "buildings/b_base", 1, { rec, gp });
    this->Attach(b);
    Graphics::Entity* g = gp->GetGraphicsEntities()[0];
    // Takes the clock beyond 0.5 s before the blinking begins. The first step at 0.75 is therefore
    // due at once.
    this->RenderAt(0.7);
    EXPECT_EQ("", TakeLog());

    this->Blink(b, true);
    const struct
    {
        double t;
        const char* sent;
    } steps[] = {
        { 0.75, "param 25 0.2" },  // more than 0.5 s since the last toggle (never): at once, dimmed
        { 1.0, "" },
        { 1.25, "" },              // exactly 0.5 s: not yet
        { 1.26, "param 25 1.0" },
        { 1.5, "" },
        { 1.8, "param 25 0.2" },
    };
    // The brightness flips at 0.75, at 1.26 (0.51 s later) and at 1.8 (0.54 s later). At 1.5 only
    // 0.24 s have passed since the last flip, so nothing is sent.
    for (const auto& s : steps)
    {
        this->RenderAt(s.t);
        EXPECT_EQ(s.sent, TakeLog()) << s.t;
    }
    EXPECT_FLOAT_EQ(0.2f, Intensity(g));
    // a stop while dimmed restores at once; the next period begins with 1.0
    this->Blink(b, false);
    // The message comes from the Blink call itself; no render step is needed to end a dimmed
    // phase.
    EXPECT_EQ("param 25 1.0", TakeLog());
    EXPECT_FLOAT_EQ(1.0f, Intensity(g));
    // Well over half a second has gone by, but with the blinking off no step is sent.
    this->RenderAt(2.5);
    EXPECT_EQ("", TakeLog());
    this->Blink(b, true);
    // The phase carries on from before the stop: the last timed step at 1.8 dimmed the building,
    // so the next one sends 1.0 and not 0.2.
    this->RenderAt(2.6);
    EXPECT_EQ("param 25 1.0", TakeLog());
    // a paused game clock holds the blinking
    this->clock->Pause();
    this->RenderAt(2.6);
    this->RenderAt(2.6);
    EXPECT_EQ("", TakeLog());
    // Undoes the pause so the clock is running again when the fixture takes things down.
    this->clock->Continue();
}

TEST_F(HvUnitGfx, ShaderParametersAndTexturesNamedByMessages)
{
    Ptr<HvGraphicsProperty> bp = HvGraphicsProperty::Create();
    Ptr<Game::Entity> b = this->Make(false, "buildings/b_base", 2, { bp });
    this->Attach(b);
    Graphics::Entity* g = bp->GetGraphicsEntities()[0];
    // Fills value and texture alike and lets the parameter decide which one counts: 25 changes the
    // emissive intensity, 53 the emissive texture.
    auto send = [](Game::Entity* e, int param, float value, const char* texture) {
        Ptr<Message::UpdateShaderParams> m = Message::UpdateShaderParams::Create();
        m->parameter = param;
        m->value = value;
        m->texture = texture;
        e->SendSync(m);
    };
    // Gives an empty string while no texture override is set, so no null texture is asked for its
    // name.
    auto emissive = [](Graphics::Entity* e) {
        zShaderParams& p = e->GetRenderContext().GetShaderOverrides();
        return p.IsParameterValid(zShaderState::EmsvMap0) ? std::string(p.GetArg(zShaderState::EmsvMap0).GetTexture()->GetFilename().Get())
                                                         : std::string();
    };
    send(b, 25, 0.4f, "");
    // Sets a value other than 1.0 first, otherwise the reset by the texture message below could
    // not be seen.
    EXPECT_FLOAT_EQ(0.4f, Intensity(g));
    // the building's emissive texture, with the intensity back to 1.0
    send(b, 53, 0.0f, "textures:buildings/b_base_emissive_red.dds");
    EXPECT_EQ("textures:buildings/b_base_emissive_red.dds", emissive(g));
    EXPECT_FLOAT_EQ(1.0f, Intensity(g));
    // refused or missing textures leave the last one
    for (const char* bad : { "textures:../../../etc/passwd", "textures:units/u_soldier.dds", "/tmp/x.dds",
                             "textures:buildings/../system/white.dds", "textures:buildings/missing.dds", "" })
    {
        // The names fail in different ways: climbing out with "..", another folder, no "textures:"
        // in front, a good start that then climbs out, a file that does not exist, and no name at
        // all.
        send(b, 53, 0.0f, bad);
        EXPECT_EQ("textures:buildings/b_base_emissive_red.dds", emissive(g)) << bad;
    }
    // a parameter the game does not set changes nothing
    send(b, 7, 0.9f, "textures:buildings/b_ground.dds");
    EXPECT_FLOAT_EQ(1.0f, Intensity(g));

    // on a unit with states: every state's entities, no intensity reset
    Ptr<HvGraphicsProperty> up = HvGraphicsProperty::Create();
    Ptr<Game::Entity> u = this->Make(true, "units/u_soldier_red", 2,
                                     { Properties::StateProperty::Create(), up });
    this->Attach(u);
    // The intensity goes first on purpose. If the texture reset it, as it does for a building, the
    // loop would find 1.0 in place of 0.3.
    send(u, 25, 0.3f, "");
    send(u, 53, 0.0f, "textures:buildings/b_city_emissive_red.dds");
    // "idle" is shown and "explode" is not; both must have the values, so that a later switch of
    // state does not lose them.
    for (const char* state : { "idle", "explode" })
    {
        Graphics::Entity* s = up->GetStateEntities(state)[0];
        EXPECT_FLOAT_EQ(0.3f, Intensity(s)) << state;
        EXPECT_EQ("textures:buildings/b_city_emissive_red.dds", emissive(s)) << state;
    }
}

//------------------------------------------------------------------------------
TEST_F(HvUnitGfx, BarFillAndVisibility)
{
    Ptr<HealthBarGraphicsProperty> hp = HealthBarGraphicsProperty::Create();
    Ptr<Game::Entity> u = this->Make(true, "units/u_soldier_blue", 1, { hp });
    this->Attach(u);
    EXPECT_STREQ("gui/healthbar", hp->GetGraphicsEntity()->GetResourceName().Get());
    EXPECT_FLOAT_EQ(5.0f, hp->GetHeight());
    // The maximum comes from the 10 points that Make gives each unit.
    EXPECT_EQ(10, hp->GetMaximum());
    this->RenderAt(0.1);
    EXPECT_TRUE(hp->IsBarVisible());
    // The fraction measures what is missing: 0 is a full bar and 1 an empty one.
    EXPECT_FLOAT_EQ(0.0f, hp->GetFillFraction());
    // The fraction is 1 - value / 10, held between 0 and 1: 6 gives 0.4, 12 gives 0 and -3 gives
    // 1. The bar hides at zero or less and comes back with the next positive value.
    const struct
    {
        int value;
        float fraction;
        bool shown;
    } cases[] = {
        { 6, 0.4f, true },
        { 0, 1.0f, false },
        { -3, 1.0f, false },
        { 2, 0.8f, true },
        { 12, 0.0f, true },
        { 10, 0.0f, true },
    };
    for (const auto& k : cases)
    {
        this->Health(u, k.value);
        EXPECT_FLOAT_EQ(k.fraction, hp->GetFillFraction()) << k.value;
        EXPECT_EQ(k.shown, hp->IsBarVisible()) << k.value;
        // the bar's animation time is the fraction
        EXPECT_FLOAT_EQ(k.fraction, (float)hp->GetGraphicsEntity()->GetEntityTime()) << k.value;
        EXPECT_FLOAT_EQ(k.fraction, (float)hp->GetTimeSource()->GetTime());
    }
    // shown on request even when empty, until the next value
    this->Health(u, 0);
    Ptr<Message::GfxSetVisible> show = Message::GfxSetVisible::Create();
    show->SetVisible(true);
    // The earlier value 0 has hidden the bar, so only this request can make it visible.
    u->SendSync(show);
    EXPECT_TRUE(hp->IsBarVisible());

    // the capture bar of a building starts hidden and shows with the blinking
    Ptr<HealthBarGraphicsProperty> cp = HealthBarGraphicsProperty::Create();
    Ptr<Game::Entity> b = this->Make(false, "buildings/b_city", 0, { cp });
    this->Attach(b);
    // the level builder gives a building its points after attaching it
    b.downcast<Game::HvBuilding>()->SetInt(HvMapBuilding::OccupationPointsLeft, 20);
    b.downcast<Game::HvBuilding>()->SetInt(HvMapBuilding::OccupationPoints, 20);
    EXPECT_STREQ("gui/capturebar", cp->GetGraphicsEntity()->GetResourceName().Get());
    EXPECT_FLOAT_EQ(8.0f, cp->GetHeight());
    EXPECT_FALSE(cp->IsBarVisible());
    this->Blink(b, true);
    // Blinking alone brings the bar up; no points message has been sent to the building yet.
    EXPECT_TRUE(cp->IsBarVisible());
    this->Health(b, 5);
    // 1 - 5 / 20 = 0.75. The 20 was set after Attach, so the property must not fix its maximum
    // when it is activated.
    EXPECT_FLOAT_EQ(0.75f, cp->GetFillFraction());
    this->Blink(b, false);
    EXPECT_FALSE(cp->IsBarVisible());

    // no maximum: nothing to measure against, the bar hides
    Ptr<HealthBarGraphicsProperty> zp = HealthBarGraphicsProperty::Create();
    Ptr<Game::Entity> z = this->Make(true, "units/u_soldier_blue", 1, { zp });
    // Replaces the 10 from Make before the unit is attached.
    z.downcast<Game::HvUnit>()->SetInt(HvMapUnit::UnitMaxStructurePoints, 0);
    this->Attach(z);
    for (int v : { 0, 4 })
    {
        // With a maximum of 10 the value 4 would show the bar. Here it must stay hidden and the
        // fraction at 1, without a division by zero.
        this->Health(z, v);
        EXPECT_FALSE(zp->IsBarVisible()) << v;
        EXPECT_FLOAT_EQ(1.0f, zp->GetFillFraction()) << v;
    }
}

TEST_F(HvUnitGfx, BarsFaceTheCameraAboveTheUnitAndShowTheirFill)
{
    // The property asks the GUI manager's showHealthBars switch, so the manager has to exist for
    // this test.
    this->gui = Managers::HvGuiManager::Create();
    Ptr<HealthBarGraphicsProperty> hp = HealthBarGraphicsProperty::Create();
    Ptr<Game::Entity> u = this->Make(true, "units/u_soldier_blue", 1, { hp });
    this->Attach(u);
    // Counts a pixel as bar only if green is bright and more than 60 above both red and blue: (90,
    // 200, 80) counts, a light grey (200, 200, 200) does not.
    auto green = [](int r, int g, int b) { return g > 120 && g > r + 60 && g > b + 60; };

    this->Health(u, 10);
    hp->SetBarVisible(true);
    // The full bar is the yardstick. Later counts are compared as shares of it, so the test does
    // not depend on how many pixels the bar covers.
    const int full = Count(this->Draw("full"), green);
    this->Health(u, 5);
    const int half = Count(this->Draw("half"), green);
    // Makes sure that there is a real bar to divide by; with a handful of pixels the shares below
    // would mean nothing.
    EXPECT_GT(full, 100);
    EXPECT_NEAR(0.5, half / double(full), 0.15);
    // the bar looks at the camera and sits over the unit on the screen
    const matrix44& bar = hp->GetGraphicsEntity()->GetTransform();
    const matrix44& cam = this->level->GetCamera()->GetTransform();
    // The % of two vectors is their dot product; -1 means that the two z axes point in exactly
    // opposite directions.
    EXPECT_NEAR(-1.0f, bar.z_component() % cam.z_component(), 1e-4f);
    EXPECT_NEAR(0.0f, bar.pos_component().x, 1e-3f);

    // the H switch hides every bar but the values go on
    this->gui->showHealthBars = false;
    // Zero also proves that ground and soldier add no green pixels of their own to the other
    // counts.
    EXPECT_EQ(0, Count(this->Draw("off"), green));
    // The value arrives while the bars are switched off. Once they are back the picture must show
    // 2 of 10, a share of about 0.2.
    this->Health(u, 2);
    this->gui->showHealthBars = true;
    const int low = Count(this->Draw("low"), green);
    EXPECT_NEAR(0.2, low / double(full), 0.1);
}

//------------------------------------------------------------------------------
TEST_F(HvUnitGfx, DamageNumbersInTheOwnersColour)
{
    // Created before the units are attached, because their labels go into its overhead window.
    this->gui = Managers::HvGuiManager::Create();
    Ptr<HvOverheadProperty> blueProp = HvOverheadProperty::Create();
    Ptr<HvOverheadProperty> redProp = HvOverheadProperty::Create();
    Ptr<Game::Entity> blue = this->Make(true, "units/u_soldier_blue", 1, { blueProp });
    Ptr<Game::Entity> red = this->Make(true, "units/u_soldier_red", 2, { redProp });
    this->Attach(blue);
    this->Attach(red);
    UI::OverHeadTextLabel* label = redProp->GetLabel();
    ASSERT_NE(nullptr, label);
    ASSERT_NE(nullptr, blueProp->GetLabel());
    // Each unit has a label of its own, so two hits at the same time do not overwrite each other's
    // number.
    EXPECT_NE(label, blueProp->GetLabel());
    EXPECT_FALSE(label->GetOwnVisible());
    EXPECT_EQ(24, label->GetTextLabel()->GetFontHeight());
    EXPECT_DOUBLE_EQ(2.0, label->GetDuration());
    EXPECT_FLOAT_EQ(200.0f, label->GetMaxDistance());
    EXPECT_FALSE(label->GetBackgroundVisible());
    EXPECT_EQ(vector3(0, 5, 0), label->velocity);
    // the overhead window never stands between the mouse and the map
    EXPECT_FALSE(this->ui->IsMouseOverGui());

    // The colour follows the owner and not the amount: -4 is red like 12 because both hit player
    // 2's unit. Zero damage is shown as "0" and not left out.
    const struct
    {
        Game::Entity* unit;
        HvOverheadProperty* prop;
        int damage;
        const char* text;
        vector4 colour;
    } cases[] = {
        { red, redProp, 12, "12", vector4(1, 0, 0, 1) },
        { blue, blueProp, 0, "0", vector4(0, 0, 1, 1) },
        { red, redProp, -4, "-4", vector4(1, 0, 0, 1) },
    };
    for (const auto& k : cases)
    {
        Ptr<Message::HvSetDamageMessage> m = Message::HvSetDamageMessage::Create();
        m->damage = k.damage;
        k.unit->SendSync(m);
        UI::OverHeadTextLabel* l = k.prop->GetLabel();
        EXPECT_STREQ(k.text, l->GetTextLabel()->GetText().Get());
        EXPECT_EQ(k.colour, l->GetTextLabel()->GetColor());
        // The label starts hidden; the damage message is what sets it going.
        EXPECT_TRUE(l->IsActive());
    }

    // killed: later damage shows nothing, a second kill does nothing
    Ptr<Message::KillOverheadLabel> kill = Message::KillOverheadLabel::Create();
    red->SendSync(kill);
    // The raw pointer fetched at the start of the test may be dead from here on, so only GetLabel
    // is asked.
    EXPECT_EQ(nullptr, redProp->GetLabel());
    red->SendSync(kill);
    Ptr<Message::HvSetDamageMessage> m = Message::HvSetDamageMessage::Create();
    m->damage = 5;
    red->SendSync(m);
    EXPECT_EQ(nullptr, redProp->GetLabel());
}
