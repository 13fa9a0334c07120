//------------------------------------------------------------------------------
//  layout_tree_fuzz.cc
//
//  Whatever a window layout's node tree holds (any element type below any
//  element, any number of children, any names) and whatever its attributes
//  hold (any type, any number, NaN and infinities included), every game
//  window opens on it, refuses what it cannot use with a line naming the
//  file, and goes on.
//
//  The input is a program that builds the tree: each byte picks the next
//  choice (how many children, which node class, element type, name,
//  attribute, setter and value) from the pools below, so every input is a
//  layout and a mutation of one byte changes one choice. Half the inputs
//  build a tree of their own, the other half graft trees into a stock
//  layout below some of its nodes. The layout is opened as layout_fuzz
//  opens its input (layoutworld.h). scripts/make_layout_tree_seeds.py
//  writes the seeds and the inputs of longer runs.
//------------------------------------------------------------------------------
#include <algorithm>
#include <iterator>
#include <vector>
#include "fuzz/layoutworld.h"

namespace
{
const char* const Types[] = { "Canvas", "Button", "CheckButton", "CheckButtonGroup", "Label", "Icon", "TextButton",
                              "TextLabel", "Frame", "List", "DropDownList", "TextView", "DynamicLabel", "GridFrame",
                              "TabLayout", "Tab", "Tooltip", "AdvancedTooltip", "VSlider", "HSlider",
                              "DirectoryLister", "DirectoryFrame", "TextEntry", "TiledLabel", "ProgressBar",
                              "OverHeadTextLabel", "SimpleTextView", "Nothing", "" };
// names the toolkit and the screens look for, and a few of nobody
const char* const Names[] = { "normal", "pressed", "mouseover", "disabled", "background", "thumb", "item", "text",
                              "label", "button", "tile", "dropButton", "referencePlane", "canvas", "header", "page",
                              "startProf", "headline", "MapList", "DummyMapElement", "a", "b", "x.y", "_" };
const char* const Attrs[] = { "osGui", "osGuiType", "osGuiText", "osGuiTypeFace", "osGuiHeight", "osGuiWeight",
                              "osGuiHAlignment", "osGuiVAlignment", "osGuiAlpha", "osGuiColor", "osGuiFilePath",
                              "osGuiWordBreak", "osGuiItalic", "osGuiUnderline", "osGuiAntiAliased", "osGuiLocalize",
                              "osGuiShowBackground", "osGuiShadow", "osGuiEvent", "osGuiEnabled", "osGuiTooltip",
                              "osGuiDirection", "osGuiHorizontal", "osGuiListAlignment", "osGuiClickThrough",
                              "osGuiProgressDirection", "osGuiResourceName", "osGuiCharRestrictionSet",
                              "osGuiPasswordMode", "osGuiTextPanning", "osGuiMapping", "osGuiAlphaNormal",
                              "CurrentPlayer", "Value", "data" };
const char* const Ints[] = { "0", "1", "-1", "2", "7", "9", "16", "255", "100000", "2147483647", "-2147483648" };
// what the script server takes as a float: products of them reach the infinities
const char* const Floats[] = { "0", "1", "-1", "0.5", "0.001", "2", "1e30", "-1e30", "1e-30", "-1e-30",
                               "100000", "3.4e38", "-3.4e38", "1e20" };
// what it refuses, ending the layout's script: now and then
const char* const Unreadable[] = { "nan", "inf", "1e39", "-1e39" };
const char* const Strings[] = { "", "Left", "Right", "Center", "Top", "VCenter", "Bottom", "Up", "Down", "Right/Up",
                                "Normal", "Bold", "ExtraBold", "Thin", "Arial", "fonts:none.ttf", "/dev/null",
                                "textures:system/white.dds", "Label", "Canvas", "TextLabel", "%s%n%d", "true",
                                "startProf", "dialogm", "gui/none" };
const char* const Textures[] = { "textures:system/white.dds", "textures:system/clear.dds", "textures:none.dds", "" };
const int MaxNodes = 160;
const int MaxDepth = 6;

class Builder
{
public:
    Builder(const uint8_t* d, size_t n) : data(d), size(n) {}

    /// a tree of its own, or a stock layout with trees put in below some of its nodes
    std::string Layout(const std::vector<std::string>& stock)
    {
        const int mode = this->Next();
        // one layout in eight may hold a number the script refuses
        this->unreadable = 0 == (mode >> 1) % 8;
        if ((mode & 1) && !stock.empty())
        {
            return this->Grafted(stock[(size_t)this->Next() % stock.size()]);
        }
        this->out = "# $parser:ztclserver$ $class:ztransformnode$\nnew ztransformnode canvas\nsel canvas\n";
        this->Line(1, "\t.setboolattr \"osGui\" true\n");
        this->Line(1, "\t.setstringattr \"osGuiType\" \"Canvas\"\n");
        this->Body(1, true, 0);
        this->out += "sel ..\n";
        return this->out;
    }

private:
    int Next() { return this->at < this->size ? this->data[this->at++] : 0; }
    bool Done() const { return this->at >= this->size; }
    template <size_t N>
    const char* Pick(const char* const (&pool)[N])
    {
        return pool[this->Next() % N];
    }
    void Line(int depth, const std::string& s) { this->out += std::string((size_t)depth - 1, '\t') + s; }
    std::string Tab(int depth) const { return std::string((size_t)depth, '\t'); }

    const char* Float()
    {
        const int b = this->Next();
        return this->unreadable && 0 == b % 61 ? Unreadable[(b / 61) % 4] : Floats[b % Count];
    }
    std::string Floats3() { return std::string(Float()) + " " + Float() + " " + Float(); }
    static constexpr int Count = sizeof(Floats) / sizeof(Floats[0]);

    /// the commands of the selected node and its children
    void Body(int depth, bool transform, int shape)
    {
        const std::string t = this->Tab(depth);
        const int commands = this->Next() % 8;
        for (int i = 0; i < commands && !this->Done(); i++)
        {
            switch (this->Next() % 10)
            {
            case 0: this->out += t + ".setposition " + Floats3() + "\n"; break;
            case 1: this->out += t + ".setscale " + Floats3() + "\n"; break;
            case 2: this->out += t + ".setlocalbox " + Floats3() + " " + Floats3() + "\n"; break;
            case 3: this->out += t + ".setactive " + (this->Next() & 1 ? "true" : "false") + "\n"; break;
            default: this->Attribute(t); break;
            }
        }
        if (shape)
        {
            this->out += t + ".setshader \"gui\"\n" + t + ".setmesh \"meshes:guiquad.z3d2\"\n" + t +
                         ".setgroupindex 0\n" + t + ".settexture \"DiffMap0\" \"" + Pick(Textures) + "\"\n" + t +
                         ".setvector \"MatDiffuse\" 1 1 1 " + Float() + "\n";
        }
        if (!transform || depth >= MaxDepth)
        {
            return;
        }
        const int children = this->Next() % 7;
        for (int i = 0; i < children && this->nodes < MaxNodes && !this->Done(); i++)
        {
            this->Child(depth);
        }
    }

    void Attribute(const std::string& t)
    {
        const char* name = Pick(Attrs);
        switch (this->Next() % 5)
        {
        case 0: this->out += t + ".setboolattr \"" + name + "\" " + (this->Next() & 1 ? "true" : "false") + "\n"; break;
        case 1: this->out += t + ".setintattr \"" + name + "\" " + Pick(Ints) + "\n"; break;
        case 2: this->out += t + ".setfloatattr \"" + name + "\" " + Float() + "\n"; break;
        case 3:
        {
            // now and then a long one, far longer than a message quotes
            std::string v = Pick(Strings);
            const int b = this->Next();
            if (0 == b % 16)
            {
                v = std::string((b & 16) ? 20000 : 1000, 'W');
            }
            this->out += t + ".setstringattr \"" + name + "\" \"" + v + "\"\n";
            break;
        }
        default:
            this->out += t + ".setvector4attr \"" + name + "\" " + Floats3() + " " + Float() + "\n";
            break;
        }
    }

    /// what a stock element of the type holds, with values of the pools: its
    /// text settings and its state nodes, each showing a quad
    void Parts(int depth, const std::string& type)
    {
        const std::string t = this->Tab(depth);
        if (type.find("Text") != std::string::npos || type == "OverHeadTextLabel" || type == "DropDownList")
        {
            this->out += t + ".setstringattr \"osGuiText\" \"Qg text\"\n" + t + ".setstringattr \"osGuiTypeFace\" \"" +
                         Pick(Strings) + "\"\n" + t + ".setintattr \"osGuiHeight\" " + Pick(Ints) + "\n" + t +
                         ".setstringattr \"osGuiWeight\" \"" + Pick(Strings) + "\"\n" + t +
                         ".setstringattr \"osGuiHAlignment\" \"" + Pick(Strings) + "\"\n" + t +
                         ".setstringattr \"osGuiVAlignment\" \"" + Pick(Strings) + "\"\n" + t +
                         ".setstringattr \"osGuiFilePath\" \"" + (this->Next() % 8 ? "" : Pick(Strings)) + "\"\n" +
                         t + ".setfloatattr \"osGuiAlpha\" " + Float() + "\n" + t +
                         ".setvector4attr \"osGuiColor\" " + Floats3() + " 1\n";
            for (const char* b : { "osGuiWordBreak", "osGuiItalic", "osGuiUnderline", "osGuiAntiAliased",
                                   "osGuiLocalize", "osGuiShowBackground" })
            {
                this->out += t + ".setboolattr \"" + b + "\" " + (this->Next() & 1 ? "true" : "false") + "\n";
            }
        }
        const int states = type.find("Button") != std::string::npos ? 4 : 1;
        static const char* const names[] = { "normal", "pressed", "mouseover", "disabled" };
        for (int i = 0; i < states; i++)
        {
            this->out += t + "new ztransformnode " + names[i] + "\n" + t + "sel " + names[i] + "\n" + t +
                         "\tnew zshapenode background\n" + t + "\tsel background\n" + t + "\t\t.setscale " +
                         Floats3() + "\n" + t + "\t\t.setshader \"gui\"\n" + t +
                         "\t\t.setmesh \"meshes:guiquad.z3d2\"\n" + t + "\t\t.setgroupindex 0\n" + t +
                         "\t\t.settexture \"DiffMap0\" \"textures:system/white.dds\"\n" + t + "\tsel ..\n" + t +
                         "sel ..\n";
        }
    }

    /// the stock text with a few generated children after some of its "sel" lines
    std::string Grafted(const std::string& text)
    {
        std::vector<size_t> places;
        for (size_t at = text.find("sel "); at != std::string::npos; at = text.find("sel ", at + 1))
        {
            if (text.compare(at, 6, "sel ..") != 0 && (0 == at || '\t' == text[at - 1] || '\n' == text[at - 1]))
            {
                places.push_back(text.find('\n', at));
            }
        }
        if (places.empty())
        {
            return text;
        }
        std::vector<std::pair<size_t, std::string>> grafts;
        const int count = 1 + this->Next() % 4;
        for (int g = 0; g < count && !this->Done(); g++)
        {
            const size_t place = places[((size_t)this->Next() << 8 | (size_t)this->Next()) % places.size()];
            this->out.clear();
            this->Child(1);
            grafts.push_back({ place, this->out });
        }
        std::string result = text;
        std::sort(grafts.begin(), grafts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& g : grafts)
        {
            if (g.first != std::string::npos)
            {
                result.insert(g.first + 1, g.second);
            }
        }
        return result;
    }

    /// one child node: mostly a toolkit element, now and then a plain node or shape
    void Child(int depth)
    {
        this->nodes++;
        const int kind = this->Next();
        const bool shape = 0 == kind % 4;
        std::string name = Pick(Names);
        if (this->Next() & 1)
        {
            name += std::to_string(this->nodes);
        }
        const std::string t = this->Tab(depth);
        this->out += t + "new " + (shape ? "zshapenode " : "ztransformnode ") + name + "\n";
        this->out += t + "sel " + name + "\n";
        if (0 != (kind & 0x30))
        {
            const char* type = Pick(Types);
            this->out += t + "\t.setboolattr \"osGui\" true\n";
            this->out += t + "\t.setstringattr \"osGuiType\" \"" + type + "\"\n";
            if (kind & 0x40)
            {
                this->Parts(depth + 1, type);
            }
        }
        this->Body(depth + 1, true, shape);
        this->out += t + "sel ..\n";
    }

    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int nodes = 0;
    bool unreadable = false;
    std::string out;
};

/// the stock window layouts, in name order
std::vector<std::string> Stock;
} // namespace

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    LayoutWorld::MakeLayoutWorld("layout_tree_fuzz");
    if (zFileServer2::HasInstance())
    {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        const std::string gui = zFileServer2::Instance()->ManglePath("export:gfxlib/gui").Get();
        for (const auto& e : std::filesystem::directory_iterator(gui, ec))
        {
            if (e.path().extension() == ".z2")
            {
                files.push_back(e.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
        {
            std::ifstream in(f, std::ios::binary);
            Stock.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string layout = Builder(data, size).Layout(Stock);
    // the layout a run stopped on, to read again
    if (getenv("HALVANE_LAYOUT_TREE_SHOW"))
    {
        fputs(layout.c_str(), stderr);
    }
    LayoutWorld::OpenEveryLayoutWindow(layout);
    return 0;
}
