//------------------------------------------------------------------------------
//  The sequence editing mode in a real window: this binary started again as
//  the editing mode's test host (tests/programs/seqedithost.cc) under the
//  test's own X display, a track-editor client on the remote link over
//  loopback, keys and the mouse from xdotool, screenshots read back. Runs
//  as the CTest entry "seqedit" (HALVANE_SEQEDIT_TEST=1);
//  HALVANE_KEEP_SHOTS=DIR keeps the pictures.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "platform/window/window.h"
#include "support/remotetoolclient.h"
#include "tests/support/programrun.h"

namespace fs = std::filesystem;
using TestSupport::RemoteToolClient;
using TestSupport::RunCommand;

namespace
{
const char* const Guid = "0badcafe-1111-2222-3333-444444444444";

/// a graphics object that moves along x over frames 0..50, the sequence at frame 10
std::string
Sequence()
{
    return "<?xml version=\"1.0\"?><Command name=\"createsequence\"><TrackEditor>"
           "<GlobalParameter isCutscene=\"false\" playLength=\"100\" playbackPosition=\"10\"/><TrackList><Track id=\"0\">"
           "<TrackBar type=\"GraphicsObjectTrackBar\" name=\"house\" guid=\"" + std::string(Guid) +
           "\" startFrame=\"0\" endFrame=\"50\"><Attribute name=\"graphicsname\" value=\"buildings/b_city\"/>"
           "<Attribute name=\"graphicstrans\"><Attribute name=\"tx\" value=\"0\" isAnimated=\"True\">"
           "<Graph preInfinity=\"Constant\" postInfinity=\"Constant\">"
           "<BezierSpline startPoint=\"0,-10\" startCP=\"8,-7\" endCP=\"17,-3\" endPoint=\"25,0\"/>"
           "<BezierSpline startPoint=\"25,0\" startCP=\"33,3\" endCP=\"42,7\" endPoint=\"50,10\"/></Graph></Attribute>"
           "<Attribute name=\"tz\" value=\"0\" isAnimated=\"True\"><Graph preInfinity=\"Constant\" postInfinity=\"Constant\">"
           "<BezierSpline startPoint=\"0,0\" startCP=\"8,4\" endCP=\"17,4\" endPoint=\"25,0\"/></Graph></Attribute>"
           "</Attribute></TrackBar></Track></TrackList></TrackEditor></Command>";
}

/// the share of pixels of a binary PPM picture, within a rectangle, that lie
/// within tol of the colour in each channel
double
ColourShare(const std::string& ppm, int x0, int y0, int w, int h, int r, int g, int b, int tol = 40)
{
    int width = 0, height = 0, maxval = 0, pos = 0;
    if (3 != sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &pos) || 255 != maxval)
    {
        return -1.0;
    }
    const unsigned char* px = (const unsigned char*)ppm.data() + pos + 1;
    if (ppm.size() < (size_t)(pos + 1 + width * height * 3))
    {
        return -1.0;
    }
    int hits = 0, all = 0;
    for (int y = y0; y < y0 + h && y < height; y++)
    {
        for (int x = x0; x < x0 + w && x < width; x++)
        {
            const unsigned char* p = px + 3 * (y * width + x);
            all++;
            if (abs(p[0] - r) <= tol && abs(p[1] - g) <= tol && abs(p[2] - b) <= tol)
            {
                hits++;
            }
        }
    }
    return all ? (double)hits / all : 0.0;
}
} // namespace

TEST(SeqEditHost, EditingModeInARealWindow)
{
    if (!getenv("HALVANE_SEQEDIT_TEST") || !Platform::DisplayAvailable() || !TestSupport::HaveTool("xdotool") ||
        !TestSupport::HaveTool("import"))
    {
        GTEST_SKIP() << "runs as the CTest entry \"seqedit\", with a display, xdotool and ImageMagick";
    }
    TestSupport::ProgramRun run("seqedit");
    ASSERT_TRUE(run.Start(fs::read_symlink("/proc/self/exe").string(), { "--gtest_filter=SeqEditHostProgram.Run" },
                          { "HALVANE_SEQEDIT_HOST=1", "HALVANE_SEQEDIT_PORT=0" }));
    ASSERT_TRUE(run.WaitForOutput("seqedithost: remote port ", 1, 240.0)) << run.Output();
    const std::string out = run.Output();
    const int port = atoi(out.c_str() + out.find("seqedithost: remote port ") + strlen("seqedithost: remote port "));
    ASSERT_GT(port, 0);
    // the host's window (the only one on the test's display is not assumed)
    std::string window;
    TestSupport::WaitUntil(
        [&] {
            window = RunCommand("xdotool search --onlyvisible --pid " + std::to_string(run.pid) + " 2>/dev/null | head -n 1");
            return !window.empty() || run.Ended();
        },
        60.0);
    ASSERT_FALSE(window.empty()) << run.Output();
    const std::string shots = getenv("HALVANE_KEEP_SHOTS") ? getenv("HALVANE_KEEP_SHOTS") : run.root.string();
    // keys go to the window under the pointer (no window manager)
    auto xdo = [&](const std::string& what) { RunCommand("xdotool " + what); };
    // a picture of the window: a PNG to look at, a PPM to read back
    auto shoot = [&](const char* name) {
        const std::string path = shots + "/seqedit_" + name;
        RunCommand("import -window " + window + " '" + path + ".png'");
        RunCommand("import -window " + window + " -depth 8 'ppm:" + path + ".ppm'");
        return TestSupport::ReadWholeFile(path + ".ppm");
    };
    // the picture once it shows what is waited for (a loaded machine draws
    // slowly), or the last one after 60 s
    auto shootWhen = [&](const char* name, const std::function<bool(const std::string&)>& ready) {
        std::string ppm;
        TestSupport::WaitUntil([&] { return ready(ppm = shoot(name)); }, 60.0, 0.5);
        return ppm;
    };
    xdo("mousemove --window " + window + " 512 700");

    RemoteToolClient client;
    ASSERT_TRUE(client.Handshake((uint16_t)port));
    RemoteToolClient::Pump none;
    // the host answers the link once a frame, before the editing mode's
    // step: the third answer comes after a whole frame that had the input
    // sent before it, and the messages that input caused come before it
    auto afterAFrame = [&] {
        std::vector<std::string> messages;
        for (int i = 0; i < 3; i++)
        {
            client.SendText("frame");
            for (std::string text = client.ReadText(none, 60000); "<unknown>" != text;
                 text = client.ReadText(none, 60000))
            {
                messages.push_back(text);
                if ("<none>" == text)
                {
                    return messages;
                }
            }
        }
        return messages;
    };
    // the first key message among those, else the next one to come
    auto keyMessage = [&](const std::vector<std::string>& messages) {
        const char* const handler = "handlerClassName=\"SetTransformKeyHandler\"";
        for (const std::string& text : messages)
        {
            if (std::string::npos != text.find(handler))
            {
                return text;
            }
        }
        std::string text;
        do
        {
            text = client.ReadText(none, 60000);
        } while ("<none>" != text && std::string::npos == text.find(handler));
        return text;
    };
    // the commands of the editing mode wait for the mode: acted on only in it
    EXPECT_EQ("<ok>", client.Ask("sequencercommand command=goto frame=3", none));

    xdo("keydown ctrl key e keyup ctrl");
    ASSERT_TRUE(run.WaitForOutput("seqedithost: edit mode 2", 1, 60.0)) << run.Output();
    // as the track editor does: the sequence, its playback position (a bar
    // shows its static values on the first frame after loading, its curves
    // from the next), the selection, the camera onto the selected object
    const std::string goto10 = "sequencercommand command=goto frame=10";
    for (const std::string& cmd :
         { std::string("sequencercommand command=animpatheditorenabled animPathEditorEnabled=true"), Sequence(),
           goto10, goto10, std::string("sequencercommand command=settrackbarselection ids=") + Guid,
           std::string("sequencercommand command=setcameratotrackbar") })
    {
        EXPECT_EQ("<ok>", client.Ask(cmd, none)) << cmd.substr(0, 80);
    }
    // the object stands in the middle with its path; the gizmo shows only
    // in a tool mode
    const std::string selected = shootWhen("selected", [](const std::string& ppm) {
        return ColourShare(ppm, 362, 234, 300, 300, 103, 108, 168, 20) > 0.002;
    });
    EXPECT_GT(ColourShare(selected, 10, 610, 400, 60, 255, 128, 0), 0.02) << "\"Selected: house;\" in orange";
    EXPECT_GT(ColourShare(selected, 10, 110, 300, 40, 255, 128, 0), 0.02) << "\"Current Frame: 10\" in orange";
    EXPECT_GT(ColourShare(selected, 362, 234, 300, 300, 103, 108, 168, 20), 0.002) << "the animation path";
    EXPECT_LT(ColourShare(selected, 362, 234, 300, 300, 255, 0, 0, 30), 0.0001) << "no gizmo yet";

    // W: the translate gizmo at the object, drawn over it; the tool switch
    // sends nothing
    xdo("key w");
    EXPECT_TRUE(afterAFrame().empty()) << "W sent a message";
    const std::string translate = shootWhen("translate", [](const std::string& ppm) {
        return ColourShare(ppm, 362, 234, 300, 300, 255, 0, 0, 30) > 0.0005;
    });
    EXPECT_TRUE(afterAFrame().empty()) << "W sent a message";
    EXPECT_GT(ColourShare(translate, 10, 610, 400, 60, 255, 128, 0), 0.02) << "\"Translating: house;\" in orange";
    EXPECT_GT(ColourShare(translate, 362, 234, 300, 300, 255, 0, 0, 30), 0.0005) << "the red x arrow";
    EXPECT_GT(ColourShare(translate, 362, 234, 300, 300, 0, 255, 0, 30), 0.0005) << "the green y arrow";
    EXPECT_GT(ColourShare(translate, 362, 234, 300, 300, 0, 0, 255, 30), 0.0005) << "the blue z arrow";

    // drag the x arrow to the right: one key with "staticValue" "true" when
    // the button goes up
    std::vector<std::string> dragged;
    for (const char* step : { " 570 384 mousedown 1", " 620 384", " 670 384" })
    {
        xdo("mousemove --window " + window + step);
        for (const std::string& text : afterAFrame())
        {
            dragged.push_back(text);
        }
    }
    xdo("mouseup 1");
    const std::string key = keyMessage(dragged);
    ASSERT_NE("<none>", key) << "no key message for the house";
    EXPECT_NE(std::string::npos, key.find(std::string("trackBarGUID=\"") + Guid + "\""));
    EXPECT_NE(std::string::npos, key.find("staticValue=\"true\""));
    EXPECT_NE(std::string::npos, key.find("frame=\"10.000000\""));
    // the house stood at x -6.03 at frame 10 and went right
    const size_t at = key.find("position=\"");
    ASSERT_NE(std::string::npos, at);
    EXPECT_GT(atof(key.c_str() + at + strlen("position=\"")), -5.0) << key;
    // the gizmo went with the house, its x arrow yellow under the mouse
    const std::string moved = shootWhen("moved", [](const std::string& ppm) {
        return ColourShare(ppm, 560, 284, 200, 200, 255, 255, 0, 30) > 0.0005;
    });
    EXPECT_GT(ColourShare(moved, 560, 284, 200, 200, 255, 255, 0, 30), 0.0005) << "the hovered x arrow";
    EXPECT_GT(ColourShare(moved, 560, 284, 200, 200, 0, 255, 0, 30), 0.0005) << "the y arrow";

    // S keys the selection as it stands, "staticValue" "false"
    xdo("key s");
    const std::string s = keyMessage({});
    EXPECT_NE(std::string::npos, s.find("handlerClassName=\"SetTransformKeyHandler\"")) << s;
    EXPECT_NE(std::string::npos, s.find("staticValue=\"false\"")) << s;

    xdo("keydown ctrl key e keyup ctrl");
    EXPECT_TRUE(run.WaitForOutput("seqedithost: edit mode 0", 1, 60.0)) << run.Output();
    EXPECT_EQ(0, run.Close(window)) << run.Output();
}
