//------------------------------------------------------------------------------
//  zeffectfile.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zeffectfile.h"
#include "foundation/core/debug.h"
#include "platform/cnumber.h"
#include "platform/gfx/gleffectstate.h"
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
/// a word of the file, bounded for a message
std::string
Quoted(const std::string& text)
{
    return Core::QuotedText(text.c_str()).Get();
}

// Accepts a letter or underscore followed by letters, digits or underscores, up to MaxNameLength.
// The casts to unsigned char matter because the character tests are undefined for negative values.
bool
IsIdentifier(const std::string& s)
{
    if (s.empty() || s.size() > (size_t)zEffectFile::MaxNameLength)
        return false;
    if (!(isalpha((unsigned char)s[0]) || '_' == s[0]))
        return false;
    for (char c : s)
    {
        if (!(isalnum((unsigned char)c) || '_' == c))
            return false;
    }
    return true;
}

// the words of a line, blanks and tabs between; "//" ends the line
std::vector<std::string>
Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (' ' == line[i] || '\t' == line[i] || '\r' == line[i]))
            i++;
        // A comment is seen only where a word would start, so "a//b" stays one word and a "//"
        // inside quotes is kept.
        if (i >= line.size() || 0 == line.compare(i, 2, "//"))
            break;
        size_t start = i;
        if ('"' == line[i])
        {
            size_t end = line.find('"', i + 1);
            if (std::string::npos == end)
            {
                // an unterminated quote is one word; the caller refuses it
                words.push_back(line.substr(i));
                break;
            }
            // Both quotes stay on the word, so the include branch can tell a quoted path from a
            // bare one.
            words.push_back(line.substr(i, end - i + 1));
            i = end + 1;
            continue;
        }
        while (i < line.size() && ' ' != line[i] && '\t' != line[i] && '\r' != line[i])
            i++;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number; "1.0x" fails because the end pointer stops at the x. The limit
// of 3.0e38 lies just below the largest float, so the narrowing cast cannot overflow. On failure
// the output is left untouched.
bool
ParseFloat(const std::string& s, float* out)
{
    if (s.empty())
        return false;
    char* end = 0;
    double d = Platform::StrToDoubleC(s.c_str(), &end);
    if (!end || *end || !std::isfinite(d) || std::fabs(d) > 3.0e38)
        return false;
    *out = (float)d;
    return true;
}

// Both limits are inclusive. Base 0 lets the prefix choose the notation: "0x10" is 16 and "010" is
// 8.
bool
ParseInt(const std::string& s, long long lo, long long hi, long long* out)
{
    if (s.empty())
        return false;
    // strtoll sets errno on overflow but does not reset it on success, so an old value would make
    // a good number fail.
    errno = 0;
    char* end = 0;
    long long v = strtoll(s.c_str(), &end, 0);
    if (errno || !end || *end || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// One row ties a type's word in the effect file to its GLSL spelling and to how many numbers its
// default value takes. Zero numbers means that no default may be given.
struct TypeName
{
    const char* word;
    zEffectFile::ParamType type;
    const char* glsl;
    int numbers;
};
const TypeName Types[] = {
    { "bool", zEffectFile::Bool, "bool", 1 },
    { "int", zEffectFile::Int, "int", 1 },
    { "float", zEffectFile::Float, "float", 1 },
    { "float4", zEffectFile::Float4, "vec4", 4 },
    { "float4x4", zEffectFile::Matrix44, "mat4", 16 },
    { "texture", zEffectFile::Texture, "sampler2D", 0 },
    { "texturecube", zEffectFile::TextureCube, "samplerCube", 0 },
};
} // namespace

//------------------------------------------------------------------------------
const char*
zEffectFile::TypeToString(ParamType t)
{
    for (const TypeName& n : Types)
    {
        if (n.type == t)
            return n.word;
    }
    return "?";
}

//------------------------------------------------------------------------------
void
zEffectFile::Clear()
{
    // The error text is left alone here, so Parse can empty a half-read effect after a failure and
    // still report why it failed.
    this->params.clear();
    this->techniques.clear();
    this->defines.clear();
    this->code.clear();
    this->totalBytes = 0;
}

//------------------------------------------------------------------------------
bool
zEffectFile::Fail(const std::string& fileName, int line, const std::string& msg)
{
    // The first message wins, and the result is false so that callers can return it directly. An
    // empty file name stands for the main file, whose messages begin at "line".
    if (this->error.empty())
    {
        this->error = fileName.empty() ? "" : Quoted(fileName) + ": ";
        this->error += "line " + std::to_string(line) + ": " + msg;
    }
    return false;
}

//------------------------------------------------------------------------------
bool
zEffectFile::Parse(const char* text, size_t length, const IncludeReader& reader)
{
    this->Clear();
    this->error.clear();
    if (!text || length > (size_t)MaxFileSize)
    {
        this->Fail("", 0, "file too large");
        this->Clear();
        return false;
    }
    std::string s(text, length);
    // the first line names the format
    size_t eol = s.find('\n');
    std::string first = s.substr(0, std::string::npos == eol ? s.size() : eol);
    std::vector<std::string> w = Words(first);
    if (w.size() != 2 || w[0] != "hvfx" || w[1] != "1")
    {
        this->Fail("", 1, "not an effect file (expected 'hvfx 1')");
        this->Clear();
        return false;
    }
    std::string rest = std::string::npos == eol ? std::string() : s.substr(eol + 1);
    // keep line numbers: the first line is counted by the caller's view
    if (!this->ParseText("\n" + rest, 0, "", reader) || !this->Finish())
    {
        this->Clear();
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zEffectFile::ParseText(const std::string& text, int depth, const std::string& fileName, const IncludeReader& reader)
{
    // The sum runs over the main text and each included one, and a file included twice counts
    // twice. Only Clear resets it.
    this->totalBytes += text.size();
    if (this->totalBytes > (size_t)MaxFileSize)
    {
        return this->Fail(fileName, 0, "effect with its includes too large");
    }
    // The block state is local, so a block must close in the file that opened it. Techniques and
    // passes live in the object, so an included file can add to the technique its includer has
    // open. Included files carry no "hvfx 1" line; the word would be refused as unknown.
    enum { NoBlock, CodeBlock, VertexBlock, FragmentBlock } block = NoBlock;
    std::string* blockText = 0;
    int blockStart = 0;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        // A last line without a newline is still read; pos then passes the end and stops the loop.
        if (std::string::npos == end)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        lineNo++;
        if (line.size() > (size_t)MaxLineLength)
        {
            return this->Fail(fileName, lineNo, "line too long");
        }
        if (line.find('\0') != std::string::npos)
        {
            return this->Fail(fileName, lineNo, "binary data");
        }
        if (NoBlock != block)
        {
            std::vector<std::string> w = Words(line);
            // Block lines are copied as they are, so keywords and comments in them have no effect
            // here. Only a line whose single word is ">>" ends the block, and since Words drops
            // comments, ">> // end" does too.
            if (1 == w.size() && ">>" == w[0])
            {
                block = NoBlock;
                blockText = 0;
                continue;
            }
            *blockText += line;
            *blockText += '\n';
            continue;
        }
        std::vector<std::string> w = Words(line);
        if (w.empty())
        {
            continue;
        }
        const std::string& kw = w[0];
        if ("define" == kw)
        {
            if (w.size() < 2 || w.size() > 3 || !IsIdentifier(w[1]))
                return this->Fail(fileName, lineNo, "define needs a name and at most one value");
            if (this->defines.size() >= (size_t)MaxDefines)
                return this->Fail(fileName, lineNo, "too many defines");
            // Refusing quotes keeps the value a single word without blanks. A backslash at the end
            // could join the generated #define with the line after it.
            if (3 == w.size() && w[2].find_first_of("\"\\") != std::string::npos)
                return this->Fail(fileName, lineNo, "bad define value");
            this->defines.push_back(w[1] + (3 == w.size() ? " " + w[2] : std::string()));
        }
        else if ("include" == kw)
        {
            // Three characters is the shortest quoted path with something in it. An unterminated
            // quote fails on its last character.
            if (w.size() != 2 || w[1].size() < 3 || '"' != w[1].front() || '"' != w[1].back())
                return this->Fail(fileName, lineNo, "include needs a quoted path");
            // The main file has depth 0. This limit also ends a file that includes itself,
            // directly or through others.
            if (depth >= MaxIncludeDepth)
                return this->Fail(fileName, lineNo, "includes nested too deeply");
            std::string path = w[1].substr(1, w[1].size() - 2);
            std::string included;
            // The path goes to the reader as written, without the includer's path being joined to
            // it. A missing reader fails like an unreadable file, and the message names the line
            // of the include.
            if (!reader || !reader(path, &included))
                return this->Fail(fileName, lineNo, "cannot read include '" + Quoted(path) + "'");
            // The nested call has already recorded its own file and line, so only the result is
            // passed up.
            if (!this->ParseText(included, depth + 1, path, reader))
                return false;
        }
        else if ("shared" == kw || "param" == kw)
        {
            // shared|param TYPE[N] NAME [= numbers] | [sampler words]
            if (w.size() < 3)
                return this->Fail(fileName, lineNo, kw + " needs a type and a name");
            if (this->params.size() >= (size_t)MaxParams)
                return this->Fail(fileName, lineNo, "too many parameters");
            Param p;
            p.shared = ("shared" == kw);
            std::string typeWord = w[1];
            size_t br = typeWord.find('[');
            if (std::string::npos != br)
            {
                long long n = 0;
                // For "float4[8]" the bracket is at 6 and the word has 9 characters, so one
                // character from position 7 is read, giving 8. Empty brackets fail in ParseInt,
                // and "[1]" is still an array of one.
                if (typeWord.back() != ']' ||
                    !ParseInt(typeWord.substr(br + 1, typeWord.size() - br - 2), 1, MaxArrayCount, &n))
                    return this->Fail(fileName, lineNo, "bad array length in '" + Quoted(typeWord) + "'");
                p.count = (int)n;
                typeWord = typeWord.substr(0, br);
            }
            const TypeName* tn = 0;
            for (const TypeName& t : Types)
            {
                if (typeWord == t.word)
                    tn = &t;
            }
            if (!tn)
                return this->Fail(fileName, lineNo, "unknown type '" + Quoted(typeWord) + "'");
            p.type = tn->type;
            if (p.count && (Texture == p.type || TextureCube == p.type))
                return this->Fail(fileName, lineNo, "texture arrays are not supported");
            // Names starting with "hv" are refused in effect files, even if they are valid
            // identifiers.
            if (!IsIdentifier(w[2]) || 0 == w[2].compare(0, 2, "hv"))
                return this->Fail(fileName, lineNo, "bad parameter name '" + Quoted(w[2]) + "'");
            p.name = w[2];
            // Names are unique over the main file and its includes, so pulling in the same file of
            // parameters twice stops here.
            if (this->FindParam(p.name) >= 0)
                return this->Fail(fileName, lineNo, "parameter '" + Quoted(p.name) + "' declared twice");
            p.param = zShaderState::StringToParam(p.name.c_str());
            size_t i = 3;
            // The equals sign must stand as a word of its own; "x=1" has already failed as a name.
            if (i < w.size() && "=" == w[i])
            {
                if (p.count || tn->numbers == 0)
                    return this->Fail(fileName, lineNo, "no default value allowed for '" + Quoted(p.name) + "'");
                // For "param float4 c = 1 0 0 1" there are 8 words and i is 3, which leaves the 4
                // numbers needed.
                if (w.size() - i - 1 != (size_t)tn->numbers)
                    return this->Fail(fileName, lineNo,
                                      "'" + Quoted(p.name) + "' needs " + std::to_string(tn->numbers) + " numbers");
                for (int k = 0; k < tn->numbers; k++)
                {
                    const std::string& v = w[i + 1 + k];
                    if (Bool == p.type && ("true" == v || "false" == v))
                        p.value[k] = ("true" == v) ? 1.0f : 0.0f;
                    else if (!ParseFloat(v, &p.value[k]))
                        return this->Fail(fileName, lineNo, "bad number '" + Quoted(v) + "'");
                }
                p.hasDefault = true;
                // The numbers have used up the line, so the sampler loop below has nothing left to
                // read.
                i = w.size();
            }
            for (; i < w.size(); i++)
            {
                const std::string& s = w[i];
                // Only textures take words after the name; for other types a leftover word is an
                // error. When two words set the same property, the later one wins, so "wrap clamp"
                // clamps.
                if (Texture != p.type && TextureCube != p.type)
                    return this->Fail(fileName, lineNo, "unexpected '" + Quoted(s) + "'");
                if ("wrap" == s)
                    p.address = Wrap;
                else if ("clamp" == s)
                    p.address = Clamp;
                else if ("mirror" == s)
                    p.address = Mirror;
                else if ("point" == s)
                    p.filter = Point;
                else if ("linear" == s)
                    p.filter = Linear;
                else if ("trilinear" == s)
                    p.filter = Trilinear;
                else
                    return this->Fail(fileName, lineNo, "unknown sampler setting '" + Quoted(s) + "'");
            }
            // The parameter is added only after its whole line has been accepted. The list only
            // grows during a parse, so an index stored in a state keeps pointing at the same
            // parameter.
            this->params.push_back(p);
        }
        else if ("technique" == kw)
        {
            if (w.size() != 2 || !IsIdentifier(w[1]))
                return this->Fail(fileName, lineNo, "technique needs a name");
            if (this->techniques.size() >= (size_t)MaxTechniques)
                return this->Fail(fileName, lineNo, "too many techniques");
            if (this->FindTechnique(w[1]) >= 0)
                return this->Fail(fileName, lineNo, "technique '" + Quoted(w[1]) + "' defined twice");
            this->techniques.push_back(Technique());
            this->techniques.back().name = w[1];
        }
        else if ("pass" == kw)
        {
            if (w.size() != 2 || !IsIdentifier(w[1]))
                return this->Fail(fileName, lineNo, "pass needs a name");
            if (this->techniques.empty())
                return this->Fail(fileName, lineNo, "pass outside a technique");
            if (this->techniques.back().passes.size() >= (size_t)MaxPasses)
                return this->Fail(fileName, lineNo, "too many passes");
            // Passes join the technique opened last, and states and stages in turn join its last
            // pass, so the order of lines decides what belongs where.
            this->techniques.back().passes.push_back(Pass());
            this->techniques.back().passes.back().name = w[1];
        }
        else if ("state" == kw)
        {
            if (this->techniques.empty() || this->techniques.back().passes.empty())
                return this->Fail(fileName, lineNo, "state outside a pass");
            Pass& pass = this->techniques.back().passes.back();
            long long n = 0;
            if (w.size() != 3 || !ParseInt(w[1], 0, 255, &n) || !Platform::GLEffectState::IsSupported((int)n))
                return this->Fail(fileName, lineNo, "state needs a supported render state number and a value");
            if (pass.states.size() >= (size_t)MaxStates)
                return this->Fail(fileName, lineNo, "too many states");
            State st;
            st.state = (int)n;
            long long v = 0;
            float f = 0.0f;
            // A word is tried as a parameter name first, so the parameter must be declared above
            // this line. "true" and "false" are looked up as names too and are not literals here.
            if (IsIdentifier(w[2]))
            {
                st.paramIndex = this->FindParam(w[2]);
                if (st.paramIndex < 0)
                    return this->Fail(fileName, lineNo, "state value '" + Quoted(w[2]) + "' names no parameter");
                ParamType t = this->params[st.paramIndex].type;
                // The state value is one 32-bit word, which leaves no room for vectors, matrices,
                // arrays or textures.
                if (this->params[st.paramIndex].count || (Bool != t && Int != t && Float != t))
                    return this->Fail(fileName, lineNo, "state parameter '" + Quoted(w[2]) + "' is not a scalar");
            }
            else if (w[2].find('.') == std::string::npos && ParseInt(w[2], INT_MIN, UINT32_MAX, &v))
            {
                // The range spans signed and unsigned 32-bit numbers, so -1 and 4294967295 store
                // the same bits.
                st.value = (uint32_t)v;
            }
            else if (ParseFloat(w[2], &f))
            {
                // The bits of the float are kept, not its rounded value: "1.0" stores 0x3F800000
                // while "1" stores the integer 1. A word such as "1e3" also lands here, since it
                // does not parse as an integer.
                memcpy(&st.value, &f, sizeof(f));
            }
            else
            {
                return this->Fail(fileName, lineNo, "bad state value '" + Quoted(w[2]) + "'");
            }
            pass.states.push_back(st);
        }
        else if ("code" == kw || "vertex" == kw || "fragment" == kw)
        {
            if (w.size() != 2 || "<<" != w[1])
                return this->Fail(fileName, lineNo, kw + " needs '<<' and the block on the next lines");
            if ("code" == kw)
            {
                block = CodeBlock;
                // Code blocks may stand outside a technique, and several of them are joined in the
                // order they are read.
                blockText = &this->code;
            }
            else
            {
                if (this->techniques.empty() || this->techniques.back().passes.empty())
                    return this->Fail(fileName, lineNo, kw + " outside a pass");
                Pass& pass = this->techniques.back().passes.back();
                std::string& target = ("vertex" == kw) ? pass.vertex : pass.fragment;
                // Each line of a block adds at least a newline, so an empty target means that no
                // line has been stored for this stage yet.
                if (!target.empty())
                    return this->Fail(fileName, lineNo, kw + " stage given twice");
                block = ("vertex" == kw) ? VertexBlock : FragmentBlock;
                blockText = &target;
                (("vertex" == kw) ? pass.vertexLine : pass.fragmentLine) = lineNo + 1;
            }
            // An unclosed block is noticed only at the end of the text, so the opening line is
            // remembered for the message.
            blockStart = lineNo;
        }
        else
        {
            return this->Fail(fileName, lineNo, "unknown word '" + Quoted(kw) + "'");
        }
    }
    if (NoBlock != block)
    {
        return this->Fail(fileName, blockStart, "block not closed with '>>'");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zEffectFile::Finish()
{
    if (this->techniques.empty())
    {
        return this->Fail("", 0, "no technique");
    }
    int textures = 0;
    for (const Param& p : this->params)
    {
        if (Texture == p.type || TextureCube == p.type)
            textures++;
    }
    // Shared and private textures count alike, whether or not a pass uses them.
    if (textures > MaxTextureParams)
    {
        return this->Fail("", 0, "too many textures");
    }
    for (const Technique& t : this->techniques)
    {
        if (t.passes.empty())
            return this->Fail("", 0, "technique '" + Quoted(t.name) + "' has no pass");
        for (const Pass& p : t.passes)
        {
            // A stage whose block had no lines counts as missing.
            if (p.vertex.empty() || p.fragment.empty())
                return this->Fail("", 0, "pass '" + Quoted(t.name + "." + p.name) + "' needs a vertex and a fragment stage");
        }
    }
    return true;
}

//------------------------------------------------------------------------------
int
zEffectFile::FindParam(const std::string& name) const
{
    // The comparison is case-sensitive. The position doubles as the index that a state stores, and
    // -1 means not found.
    for (size_t i = 0; i < this->params.size(); i++)
    {
        if (this->params[i].name == name)
            return (int)i;
    }
    return -1;
}

//------------------------------------------------------------------------------
int
zEffectFile::FindTechnique(const std::string& name) const
{
    for (size_t i = 0; i < this->techniques.size(); i++)
    {
        if (this->techniques[i].name == name)
            return (int)i;
    }
    return -1;
}

//------------------------------------------------------------------------------
std::string
zEffectFile::BuildDeclarations() const
{
    // Defines come first and uniforms follow, each group in the order it was read. "define N 4"
    // and "param float4[8] c" give "#define N 4" and "uniform vec4 c[8];". The text of code blocks
    // is not part of the result.
    std::string s;
    for (const std::string& d : this->defines)
    {
        s += "#define " + d + "\n";
    }
    for (const Param& p : this->params)
    {
        const char* glsl = "float";
        for (const TypeName& t : Types)
        {
            if (t.type == p.type)
                glsl = t.glsl;
        }
        s += std::string("uniform ") + glsl + " " + p.name;
        // A count of 0 marks a plain uniform, which gets no brackets.
        if (p.count)
            s += "[" + std::to_string(p.count) + "]";
        s += ";\n";
    }
    return s;
}
