//------------------------------------------------------------------------------
//  hvcreditslist.cc
//------------------------------------------------------------------------------
#include "game/ui/menu/hvcreditslist.h"

namespace UI
{
namespace HvCredits
{
// Holds the credit entries in display order, turns them into text lines and drives the page cycle
// that shows them. BuildCreditList() keeps one line per entry, so a page number times seven finds
// the page's first line. HvCreditsPager knows nothing of those lines: it counts pages up to
// NumPages and tells its View when to show a page and at which opacity. Its owner calls
// StartHold() once a page is visible and then Frame() every frame.
const char* const SeparatorText = "******************";

namespace
{
// Two groups: the project ("creditsPublisher", keys "publisher...") and
// its development ("creditsOstrel", keys "ostrel..."). Every heading and
// role is followed by its names; blanks part the sections and pad the
// pages, and a section that goes on repeats its heading at the page top.
const Entry List[] = {
    // page 0
    { Heading, "creditsPublisher" },
    { Blank, 0 },
    { Role, "publisherProducer" },
    { Name, "publisherLead" },
    { Blank, 0 },
    { Role, "publisherIntegration" },
    { Name, "publisherIntegrationTeam" },
    // page 1
    { Heading, "creditsPublisher" },
    { Role, "publisherBuild" },
    { Name, "publisherBuildScripts" },
    { Name, "publisherBuildCache" },
    { Blank, 0 },
    { Role, "publisherReview" },
    { Name, "publisherReviewers" },
    // page 2
    { HeadingRole, "publisherThanks" },
    { Name, "publisherThanksTesters" },
    { Name, "publisherThanksPlayers" },
    { Name, "publisherThanksMachine" },
    { Blank, 0 },
    { Blank, 0 },
    { Blank, 0 },
    // page 3
    { Heading, "creditsOstrel" },
    { Blank, 0 },
    { HeadingRole, "ostrelDirector" },
    { Name, "ostrelDirectorName" },
    { Blank, 0 },
    { Role, "ostrelProducer" },
    { Name, "ostrelProducerName" },
    // page 4
    { Heading, "ostrelProgramming" },
    { Role, "ostrelProgPlatform" },
    { Name, "ostrelPlatformWindows" },
    { Name, "ostrelPlatformFiles" },
    { Blank, 0 },
    { Role, "ostrelProgFoundation" },
    { Name, "ostrelFoundationCore" },
    // page 5
    { Role, "ostrelProgEngine" },
    { Name, "ostrelEngineKernel" },
    { Name, "ostrelEngineScripting" },
    { Name, "ostrelEngineRender" },
    { Name, "ostrelEngineAudio" },
    { Blank, 0 },
    { Blank, 0 },
    // page 6
    { Role, "ostrelProgFramework" },
    { Name, "ostrelFrameworkEntities" },
    { Name, "ostrelFrameworkDatabase" },
    { Name, "ostrelFrameworkPhysics" },
    { Name, "ostrelFrameworkUi" },
    { Blank, 0 },
    { Blank, 0 },
    // page 7
    { Heading, "ostrelProgramming" },
    { Role, "ostrelProgGame" },
    { Name, "ostrelGameRules" },
    { Name, "ostrelGameLiveMap" },
    { Name, "ostrelGameCommands" },
    { Name, "ostrelGameCamera" },
    { Blank, 0 },
    // page 8
    { Role, "ostrelProgAi" },
    { Name, "ostrelAiSectors" },
    { Name, "ostrelAiBehaviours" },
    { Blank, 0 },
    { Role, "ostrelProgNet" },
    { Name, "ostrelNetLink" },
    { Blank, 0 },
    // page 9
    { Role, "ostrelProgInterface" },
    { Name, "ostrelInterfaceHud" },
    { Name, "ostrelInterfaceMinimap" },
    { Name, "ostrelInterfaceMenus" },
    { Name, "ostrelInterfaceBriefing" },
    { Blank, 0 },
    { Blank, 0 },
    // page 10
    { Heading, "ostrelEffects" },
    { Name, "ostrelEffectsVfx" },
    { Name, "ostrelEffectsTrees" },
    { Name, "ostrelEffectsSequencer" },
    { Blank, 0 },
    { Blank, 0 },
    { Blank, 0 },
    // page 11
    { Heading, "ostrelArt" },
    { Role, "ostrelArtMaps" },
    { Name, "ostrelMapsTerrain" },
    { Name, "ostrelMapsLevels" },
    { Blank, 0 },
    { Role, "ostrelArtPictures" },
    { Name, "ostrelPicturesUi" },
    // page 12
    { Role, "ostrelArtModels" },
    { Name, "ostrelModelsUnits" },
    { Name, "ostrelModelsBuildings" },
    { Blank, 0 },
    { Role, "ostrelArtSound" },
    { Name, "ostrelSoundMusic" },
    { Name, "ostrelSoundEffects" },
    // page 13
    { Heading, "ostrelDesign" },
    { Role, "ostrelDesignRules" },
    { Name, "ostrelRulesBalancing" },
    { Name, "ostrelRulesTables" },
    { Blank, 0 },
    { Role, "ostrelDesignCampaign" },
    { Name, "ostrelCampaignChapters" },
    // page 14
    { Heading, "ostrelTexts" },
    { Name, "ostrelStoryBriefings" },
    { Name, "ostrelStoryCharacters" },
    { Blank, 0 },
    { Role, "ostrelTextsLocale" },
    { Name, "ostrelLocaleEnglish" },
    { Name, "ostrelLocaleGerman" },
    // page 15
    { HeadingRole, "ostrelQuality" },
    { Name, "ostrelQualityTests" },
    { Name, "ostrelQualitySanitizers" },
    { Name, "ostrelQualityFuzzing" },
    { Name, "ostrelQualitySelfPlay" },
    { Blank, 0 },
    { Blank, 0 },
    // page 16
    { Heading, "ostrelThanks" },
    { Blank, 0 },
    { Name, "ostrelThanksFont" },
    { Name, "ostrelThanksTextures" },
    { Name, "ostrelThanksMovies" },
    { Name, "ostrelThanksWorld" },
    { Name, "ostrelThanksRiverDuel" },
    // page 17
    { Heading, "ostrelThanks" },
    { Blank, 0 },
    { Name, "ostrelThanksExchange" },
    { Name, "ostrelThanksCrashReports" },
    { Name, "ostrelThanksConsole" },
    { Name, "ostrelThanksYou" },
    { Blank, 0 },
    // page 18
    { Blank, 0 },
    { Blank, 0 },
    { Separator, 0 },
    { Separator, 0 },
    { Blank, 0 },
    { Blank, 0 },
    { Blank, 0 },
};
} // namespace

// The list is cut into pages purely by position: page 3 begins at entry 21, the heading
// "creditsOstrel". An entry added or removed shifts every later page by one line, so each page is
// padded with blanks to seven entries. NumPages has to match the length too, because the pager
// returns to page 0 after NumPages - 1 and would not reach entries beyond it.
const Entry*
Table(int& count)
{
    count = int(sizeof(List) / sizeof(List[0]));
    return List;
}

// Calls lookup once for every entry with a key, so the texts are those of the moment of the call;
// a change of language needs a new list.
Util::Array<HvCreditLine>
BuildCreditList(zString (*lookup)(const char* key))
{
    int count = 0;
    const Entry* entries = Table(count);
    Util::Array<HvCreditLine> lines(count, 0);
    for (int i = 0; i < count; i++)
    {
        const Entry& e = entries[i];
        HvCreditLine line;
        switch (e.kind)
        {
        // The line stays empty but is still appended below, since leaving it out would move all
        // later lines up and break the pages.
        case Blank:
            break;
        case Separator:
            line.text = SeparatorText;
            break;
        // Blanks and separators have null keys and are handled above, so lookup receives no null.
        // A new kind without a key needs its own case here.
        default:
            line.text = lookup(e.key);
            line.text.ANSItoUTF8();
            // HeadingRole sets both flags and Name neither; a view can therefore highlight a line
            // when either flag is set.
            line.heading = (Heading == e.kind || HeadingRole == e.kind);
            line.role = (Role == e.kind || HeadingRole == e.kind);
            break;
        }
        lines.Append(line);
    }
    return lines;
}
} // namespace HvCredits

//------------------------------------------------------------------------------
void
HvCreditsPager::Reset()
{
    // The start of the hold is not touched here, so StartHold() has to follow before the next
    // Frame(); otherwise the hold is measured from the old time.
    this->page = 0;
    this->fadedOut = false;
    this->pageSwitched = false;
    this->alpha = 1.0f;
}

//------------------------------------------------------------------------------
/**
    The fades step per frame, the hold follows the clock. The opacity handed
    to the view is kept within 0..1: the float steps may overshoot either
    end by one step before the fade notices.
*/
void
HvCreditsPager::Frame(double t, View& view)
{
    auto apply = [&]() { view.ApplyAlpha(this->alpha < 0.0f ? 0.0f : (this->alpha > 1.0f ? 1.0f : this->alpha)); };
    // During the hold nothing is sent to the view. With a hold started at 10.0, a frame at exactly
    // 15.0 still returns and the first later one begins the fade. The start time stays unchanged
    // through both fades, so this test lets every frame pass until the new page is fully visible.
    if (!(t > this->holdStart + HoldSeconds))
    {
        return;
    }
    if (!this->fadedOut)
    {
        // The opacity is applied before it is lowered, so the first frame of the fade still shows
        // 1.0, the next 0.98. Reaching zero takes about 50 frames, whatever the frame rate.
        apply();
        if (this->alpha > 0.0f)
        {
            this->alpha -= FadeStep;
        }
        else
        {
            this->alpha = 0.0f;
            // Setting the flag lets the same frame run on into the block below, so the page
            // changes in the very frame that reaches zero.
            this->fadedOut = true;
        }
    }
    if (this->fadedOut)
    {
        // The fade in takes many frames, and this flag makes only the first of them advance the
        // page.
        if (!this->pageSwitched)
        {
            // Page 17 is followed by 18, and 18 by 0.
            this->page = (this->page >= HvCredits::NumPages - 1) ? 0 : this->page + 1;
            view.ShowPage(this->page);
        }
        // ShowPage() leaves the labels at full opacity, so this call must come right after it;
        // without it the new page would flash up for one frame before fading in.
        apply();
        this->pageSwitched = true;
        if (this->alpha < 1.0f)
        {
            this->alpha += FadeStep;
        }
        else
        {
            // Removes the overshoot, so that the held page and the next fade out start from
            // exactly 1.
            this->alpha = 1.0f;
            apply();
            this->fadedOut = false;
            this->pageSwitched = false;
            // Closes the test at the top again: the five seconds count from the frame in which the
            // page became fully visible, not from the page change.
            this->holdStart = t;
        }
    }
}
} // namespace UI
