// Overhead text labels: following an entity through the level's camera,
// off screen behind it or too far, showing for a duration after a delay,
// drifting and fading, render priorities in their band.
#include "engine/scene/zscenenode.h"
#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/cell.h"
#include "framework/graphics/level.h"
#include "framework/ui/overheadtextlabel.h"
#include "framework/ui/textlabel.h"
#include "framework/ui/tiledlabel.h"
#include "framework/util/gfxlevel.h"
#include "uicontrolfixture.h"

// kept to this file: the test files are compiled in batches
namespace uioverhead_test
{

using namespace UiControlTest;

namespace
{
std::string
TextAttrs()
{
    return Str("osGuiText", "") + Bool("osGuiLocalize", false) + Bool("osGuiWordBreak", false) +
           Bool("osGuiShowBackground", false) + Str("osGuiTypeFace", "Arial") + Str("osGuiFilePath", "") +
           ".setintattr \"osGuiHeight\" 14\n" + Str("osGuiWeight", "Bold") + Bool("osGuiItalic", false) +
           Bool("osGuiUnderline", false) + Bool("osGuiAntiAliased", true) + Str("osGuiHAlignment", "Center") +
           Str("osGuiVAlignment", "VCenter") + ".setvector4attr \"osGuiColor\" 1 1 0 1\n" +
           ".setfloatattr \"osGuiAlpha\" 1\n";
}

/// an overhead label: a nine-tile background and a text label, each drawn by a shape below "normal"
std::string
OverheadLayout()
{
    const float xs[] = { -0.15f, -0.15f, 0.15f, 0.15f, -0.15f, 0.0f, 0.0f, 0.0f, 0.15f };
    const float ys[] = { 0.15f, -0.15f, 0.15f, -0.15f, 0.0f, 0.15f, 0.0f, -0.15f, 0.0f };
    std::string tiles;
    for (int i = 0; i < 9; i++)
    {
        std::string name = "t" + std::to_string(i);
        tiles += El("Label", name.c_str(), xs[i], ys[i], 0.1f, 0.1f,
                    "new ztransformnode normal\nsel normal\n" + Skin("skin", "textures:tile.dds", "0 0 0 1") + "sel ..\n");
    }
    return Layout(El("OverHeadTextLabel", "over", 0, 0, 0.6f, 0.3f,
                     El("TiledLabel", "background", 0, 0, 0.4f, 0.4f, tiles) +
                         El("TextLabel", "text", 0, 0, 0.4f, 0.2f,
                            "new ztransformnode normal\nsel normal\n" + Skin("quad") + "sel ..\n", TextAttrs())));
}

class UiOverhead : public UiControls
{
protected:
    void SetUp() override
    {
        UiControls::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(500, 500, 500)), 2));
        Util::GfxLevel::Set(this->level.get());
        // the camera at (0, 0, 10) looks down -z
        matrix44 eye;
        eye.set_translation(vector3(0.0f, 0.0f, 10.0f));
        this->level->GetCamera()->SetTransform(eye);
        this->gameTime = Game::GameTimeSource::Create();
        this->gameTime->UpdateTime(1.0);

        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        t->AddColumn(Attr::Transform);
        t->EndAddColumns();
        const int row = t->AddRow();
        this->entity = Game::Entity::Create();
        this->entity->SetCategory("Thing");
        this->entity->SetEntityPool(Game::Entity::LivePool);
        this->entity->SetAttrTable(t);
        this->entity->SetAttrTableRowIndex(row);
        this->entity->OnActivate();

        this->window = this->Open("overhead", OverheadLayout());
        this->label = (UI::OverHeadTextLabel*)this->window->GetCanvas()->FindChildElement("over");
        ASSERT_TRUE(this->label->IsA(UI::OverHeadTextLabel::RTTI));
        this->label->SetEntity(this->entity.get());
    }
    void TearDown() override
    {
        if (this->window.isvalid() && this->window->IsOpen())
            this->window->Close();
        this->window = 0;
        if (this->entity.isvalid() && this->entity->IsActive())
            this->entity->OnDeactivate();
        this->entity = 0;
        this->gameTime = 0;
        Util::GfxLevel::Set(0);
        if (this->level.isvalid())
            this->level->SetRootCell(0);
        this->level = 0;
        UiControls::TearDown();
    }
    void MoveEntity(const vector3& p)
    {
        matrix44 m;
        m.set_translation(p);
        this->entity->SetMatrix44(Attr::Transform, m);
    }
    /// the game clock advances by dt, then one UI frame
    void Step(double dt)
    {
        this->gameTime->UpdateTime(dt);
        this->Frame(this->gameTime->GetTime());
    }
    /// the label's centre in GUI-plane terms of the text's top: where its bottom edge should be
    vector2 Anchor() { return this->label->GetScreenPosition(); }

    Ptr<Graphics::Level> level;
    Ptr<Game::GameTimeSource> gameTime;
    Ptr<Game::Entity> entity;
    Ptr<LogWindow> window;
    UI::OverHeadTextLabel* label = 0;
};
} // namespace

TEST_F(UiOverhead, FollowsTheEntityAndHidesBehindTheCamera)
{
    EXPECT_FALSE(this->label->Inside(this->label->GetScreenPosition()));
    this->label->SetText("12");
    this->label->SetDuration(5.0);
    this->label->SetMaxDistance(50.0f);
    const struct
    {
        vector3 at;
        bool onScreen;
        float distance;
        float x;
    } cases[] = {
        { vector3(0, 0, 0), true, 10.0f, 0.5f },
        // to the right: further right on screen
        { vector3(3, 0, 0), true, z_sqrt(109.0f), -1.0f },
        // behind the camera
        { vector3(0, 0, 20), false, -1.0f, 0.0f },
        // too far
        { vector3(0, 0, -45), false, -1.0f, 0.0f },
        // back in front and near
        { vector3(0, 0, -5), true, 15.0f, 0.5f },
    };
    this->label->Start();
    for (const auto& c : cases)
    {
        this->MoveEntity(c.at);
        this->label->UpdatePosition();
        EXPECT_NEAR(c.distance, this->label->GetDistance(), 1e-3f) << c.at.x << " " << c.at.z;
        const vector2 p = this->label->GetScreenPosition();
        if (c.onScreen)
        {
            if (c.x >= 0.0f)
                EXPECT_NEAR(c.x, p.x, 0.005f) << c.at.z;
            else
                EXPECT_GT(p.x, 0.55f);
            // the label stands above the point: its centre above the screen centre
            EXPECT_LT(p.y, 0.5f);
            EXPECT_GT(p.y, 0.3f);
        }
        else
        {
            EXPECT_NEAR(0.0f, p.x, 0.005f);
            EXPECT_NEAR(2.0f, p.y, 0.005f);
        }
    }
    // a screen offset counts for one rendered frame only
    this->MoveEntity(vector3(0, 0, 0));
    this->label->SetScreenOffset(0.1f, 0.0f);
    this->Step(0.01);
    EXPECT_NEAR(0.6f, this->label->GetScreenPosition().x, 0.005f);
    EXPECT_EQ(0.0f, this->label->GetScreenOffset().x);
    this->Step(0.01);
    EXPECT_NEAR(0.5f, this->label->GetScreenPosition().x, 0.005f);
    // an entity that goes inactive hides the label at the next frame
    this->entity->OnDeactivate();
    this->Step(0.01);
    EXPECT_FALSE(this->label->GetOwnVisible());
    EXPECT_FALSE(this->label->IsActive());
}

TEST_F(UiOverhead, DriftsAndFadesOverItsDuration)
{
    this->label->SetText("-3");
    this->label->SetDuration(2.0);
    this->label->velocity = vector3(0.0f, 5.0f, 0.0f);
    this->label->Start();
    EXPECT_TRUE(this->label->IsActive());
    EXPECT_TRUE(this->label->GetOwnVisible());
    UI::TextLabel* text = this->label->GetTextLabel();
    const struct
    {
        double step;
        float alpha;
        bool visible;
    } steps[] = { { 0.5, 1.0f, true }, { 0.5, 1.0f, true }, { 0.5, 0.5f, true }, { 0.49, 0.02f, true },
                  { 0.02, 0.02f, false } };
    float lastY = this->Anchor().y;
    for (const auto& s : steps)
    {
        this->Step(s.step);
        EXPECT_EQ(s.visible, this->label->GetOwnVisible()) << s.step;
        if (!s.visible)
            break;
        // rising: higher on the screen each frame
        EXPECT_LT(this->Anchor().y, lastY);
        lastY = this->Anchor().y;
        EXPECT_NEAR(s.alpha, text->GetColor().w, 0.011f);
        EXPECT_NEAR(s.alpha, this->label->GetTiledLabel()->GetColor().w, 0.011f);
        // the text keeps its colour, only its alpha changes
        EXPECT_EQ(1.0f, text->GetColor().x);
        EXPECT_EQ(0.0f, text->GetColor().z);
    }
    EXPECT_FALSE(this->label->IsActive());
    // a start shows it again
    this->label->Start();
    EXPECT_TRUE(this->label->GetOwnVisible());
}

TEST_F(UiOverhead, DelayedLabelShowsAgainOnEachStart)
{
    this->label->SetText("+1");
    this->label->SetDuration(1.0);
    this->label->SetDelay(0.5);
    for (int round = 0; round < 2; round++)
    {
        this->label->SetVisible(false);
        this->label->Start();
        EXPECT_FALSE(this->label->GetOwnVisible()) << round;
        this->Step(0.3);
        EXPECT_FALSE(this->label->GetOwnVisible()) << round;
        this->Step(0.3);
        EXPECT_TRUE(this->label->GetOwnVisible()) << round;
        this->Step(1.0);
        EXPECT_FALSE(this->label->GetOwnVisible()) << round;
    }
    // with no duration a start shows the label until the next frame
    this->label->SetDelay(0.0);
    this->label->SetDuration(0.0);
    this->label->Start();
    EXPECT_TRUE(this->label->GetOwnVisible());
    this->Step(0.01);
    EXPECT_FALSE(this->label->GetOwnVisible());
    EXPECT_DEATH(this->label->SetDuration(-1.0), "d >= 0");
}

TEST_F(UiOverhead, RenderPrioritiesKeepTheirBand)
{
    this->label->SetRenderPriority(-100);
    UI::TextLabel* text = this->label->GetTextLabel();
    UI::TiledLabel* tiles = this->label->GetTiledLabel();
    auto pri = [](UI::Element* e) { return ((zSceneNode*)e->GetGfxNode()->Find("normal")->GetHead())->GetRenderPri(); };
    EXPECT_EQ(-100, pri(text));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(-102, pri((UI::Element*)tiles->GetCornerTile(i))) << i;
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(-101, pri((UI::Element*)tiles->GetEdgeTile(i))) << i;
    EXPECT_DEATH(this->label->SetRenderPriority(-99), "prio <= -100");
    EXPECT_DEATH(this->label->SetRenderPriority(-126), "prio >= -125");
    // the background fits around the text, grown on every side
    this->label->SetText("a longer text");
    const rectangle t = text->GetScreenRect();
    EXPECT_LE(((UI::Element*)tiles->GetCornerTile(0))->GetScreenRect().vmin.x, t.vmin.x);
    EXPECT_GE(((UI::Element*)tiles->GetCornerTile(2))->GetScreenRect().vmax.x, t.vmax.x);
    // a copy takes the offsets, not the timing
    this->label->worldOffset = vector3(0, 2, 0);
    this->label->SetDuration(3.0);
    this->label->Start();
    UI::OverHeadTextLabel* copy = (UI::OverHeadTextLabel*)this->label->Clone("copy", 0);
    EXPECT_EQ(2.0f, copy->worldOffset.y);
    EXPECT_EQ(0.0, copy->GetDuration());
}

}  // namespace uioverhead_test
