//------------------------------------------------------------------------------
//  zz3d2loader.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zz3d2loader.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"
#include "platform/cnumber.h"

namespace
{
/// atoi of a token, as 64 bits so that out-of-range values stay visible
int64_t
TokenInt(const char* s)
{
    // Parsing stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives 0
    // without an error. Values beyond 64 bits end up at the limit of the type.
    return strtoll(s, 0, 10);
}

/// atoi clamped into an int; too large values stay too large
int
TokenCount(const char* s)
{
    int64_t v = TokenInt(s);
    // Clamping comes before the cast, so 3000000000 becomes 2147483647. A bare cast would wrap it
    // to a negative count.
    return (int)(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}

float
TokenFloat(const char* s)
{
    return (float)Platform::StrToDoubleC(s, 0);
}
} // namespace

//------------------------------------------------------------------------------
zZ3d2Loader::zZ3d2Loader() : text(0), textSize(0), pos(0), lineNumber(0), numTokens(0), extraTokens(0) {}

//------------------------------------------------------------------------------
zZ3d2Loader::~zZ3d2Loader()
{
    if (this->file)
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
bool
zZ3d2Loader::NextLine()
{
    // Both counters are reset before the end test, so a call that returns false leaves no tokens
    // of the previous line behind.
    this->numTokens = 0;
    this->extraTokens = 0;
    if (this->pos >= this->textSize)
    {
        return false;
    }
    char* line = this->text + this->pos;
    // The line end is overwritten with a zero, which lets the token scan below run without a
    // length. The tokens point into the text itself and stay valid until Close frees it.
    char* end = (char*)memchr(line, '\n', this->textSize - this->pos);
    if (end)
    {
        *end = 0;
        this->pos = (int)(end - this->text) + 1;
    }
    else
    {
        // the buffer has a terminator after the text
        this->pos = this->textSize;
    }
    // Blank lines count too, so the number in a message matches the one an editor shows, starting
    // at 1.
    this->lineNumber++;
    char* p = line;
    for (;;)
    {
        // The carriage return counts as a blank, so a file with CR LF line ends gives the same
        // tokens as one with LF alone.
        while (*p == ' ' || *p == '\t' || *p == '\r')
        {
            p++;
        }
        if (0 == *p)
        {
            break;
        }
        if (this->numTokens < MaxTokens)
        {
            this->tokens[this->numTokens++] = p;
        }
        else
        {
            this->extraTokens++;
        }
        while (*p && *p != ' ' && *p != '\t' && *p != '\r')
        {
            p++;
        }
        // The pointer moves on just when it stands on a blank. At the terminator it stays put, so
        // the outer loop sees the zero and ends instead of running into the next line.
        if (*p)
        {
            *p++ = 0;
        }
    }
    // A blank line is a success with no tokens. Open skips such lines, while IsDataLine refuses
    // them.
    return true;
}

//------------------------------------------------------------------------------
bool
zZ3d2Loader::Open()
{
    z_assert(!this->file);
    const char* name = this->filename.Get();
    bool opened = false;
    if (!zFileServer2::Instance()->ReadWholeFile(this->filename, IO::FileKinds::Mesh, this->textBytes, &opened))
    {
        // The flag separates a file that could not be opened, which gets its message here, from
        // one that failed while it was read.
        if (opened)
        {
            // the reader's line says why
            this->Close();
            return false;
        }
        return this->Refuse("zZ3d2Loader: could not open file '%s'!\n", Core::QuotedText(name).Get());
    }
    static_assert(IO::FileKinds::Mesh.maxBytes < INT_MAX, "the text's positions are ints");
    // The pointer refers to the string's own storage, so textBytes must not be changed until
    // Close. NextLine writes its terminators into the same bytes.
    this->text = &this->textBytes[0];
    // a stray NUL byte ends the text there
    this->textSize = (int)strlen(this->text);

    // Groups left from an earlier Open would count towards numgroups and end the header too soon.
    this->groups.Clear();
    bool headerDone = false;
    // The group line that completes numgroups ends the header and leaves pos at the first data
    // line. If none does, the loop runs to the end of the text, and the line check below refuses a
    // file that promises data lines.
    while (!headerDone && this->NextLine())
    {
        if (0 == this->numTokens)
        {
            continue;
        }
        const char* kw = this->tokens[0];
        const char* value = (this->numTokens > 1) ? this->tokens[1] : 0;
        if (0 == strcmp(kw, "type"))
        {
            if (!value)
            {
                return this->Refuse("zZ3d2Loader: line %d of '%s' has no type!\n", this->lineNumber, Core::QuotedText(name).Get());
            }
            if (0 != strcmp(value, "z3d2"))
            {
                return this->Refuse("zZ3d2Loader: In file '%s' invalid type '%s', must be 'z3d2'\n", Core::QuotedText(name).Get(), Core::QuotedText(value).Get());
            }
        }
        else if (0 == strcmp(kw, "numgroups") || 0 == strcmp(kw, "numvertices") || 0 == strcmp(kw, "numedges") ||
                 0 == strcmp(kw, "numtris") || 0 == strcmp(kw, "vertexwidth"))
        {
            if (!value)
            {
                return this->Refuse("zZ3d2Loader: line %d of '%s' has no value for '%s'!\n", this->lineNumber, Core::QuotedText(name).Get(),
                                    Core::QuotedText(kw).Get());
            }
            int v = TokenCount(value);
            // The enclosing test admits five keywords, so the last else can only be vertexwidth. A
            // keyword added there needs its own branch here. A repeated keyword replaces the
            // earlier value.
            if (0 == strcmp(kw, "numgroups")) this->numGroupsInHeader = v;
            else if (0 == strcmp(kw, "numvertices")) this->numVertices = v;
            else if (0 == strcmp(kw, "numedges")) this->numEdges = v;
            else if (0 == strcmp(kw, "numtris")) this->numTriangles = v;
            else this->fileVertexWidth = v;
        }
        else if (0 == strcmp(kw, "vertexcomps"))
        {
            // The mask starts from zero, so a second vertexcomps line replaces the first instead
            // of adding to it.
            this->fileVertexComponents = 0;
            for (int i = 1; i < this->numTokens; i++)
            {
                this->fileVertexComponents |= zVertexComponents::FromKeyword(this->tokens[i]);
            }
        }
        else if (0 == strcmp(kw, "g"))
        {
            // Seven tokens are the keyword and its six numbers.
            if (this->numTokens < 7)
            {
                return this->Refuse("zZ3d2Loader: group line %d of '%s' has fewer than six numbers!\n",
                                    this->lineNumber, Core::QuotedText(name).Get());
            }
            this->AddGroup(TokenCount(this->tokens[1]), TokenCount(this->tokens[2]), TokenCount(this->tokens[3]),
                           TokenCount(this->tokens[4]), TokenCount(this->tokens[5]), TokenCount(this->tokens[6]));
            headerDone = (this->groups.Size() == this->numGroupsInHeader);
        }
    }
    if (this->numVertices < 0 || this->numTriangles < 0 || this->numEdges < 0)
    {
        return this->Refuse("zMeshLoader: '%s' has a negative count!\n", Core::QuotedText(name).Get());
    }
    // every data line takes at least a keyword and a line end
    int64_t lines = (int64_t)this->numVertices + this->numTriangles + this->numEdges;
    // Three vertices and one triangle make 4 lines, or 8 bytes at the least. The added 1 allows
    // for a last line without a line end, so 7 remaining bytes pass and 6 are refused. This stops
    // counts far beyond the text before the base class opens the mesh.
    if (lines * 2 > (int64_t)(this->textSize - this->pos) + 1)
    {
        return this->Refuse("zZ3d2Loader: '%s' holds fewer lines than its counts promise!\n", Core::QuotedText(name).Get());
    }
    return zMeshLoader::Open();
}

//------------------------------------------------------------------------------
void
zZ3d2Loader::Close()
{
    this->CloseFile();
    if (this->text)
    {
        // Swapping with an empty temporary gives the memory back, where clear() may keep the
        // capacity.
        std::string().swap(this->textBytes);
        this->text = 0;
        this->textSize = 0;
        this->pos = 0;
    }
}

//------------------------------------------------------------------------------
bool
zZ3d2Loader::IsDataLine(const char* keyword, int numValues, const char* what, int index)
{
    // The order matters: NextLine fills the tokens, and tokens[0] may be read only once there is
    // one. A line of 70 tokens keeps 64 and counts 6 extra, which makes 69 values. Surplus values
    // are accepted and ignored.
    if (!this->NextLine() || 0 == this->numTokens || 0 != strcmp(this->tokens[0], keyword) ||
        this->numTokens + this->extraTokens - 1 < numValues)
    {
        z_printf("zZ3d2Loader: %s %d of '%s' is broken (line %d)!\n", what, index, Core::QuotedText(this->filename.Get()).Get(),
                 this->lineNumber);
        return false;
    }
    // Callers read tokens 1 to numValues, so with 64 slots a line can carry at most 63 usable
    // values.
    if (numValues >= MaxTokens)
    {
        z_printf("zZ3d2Loader: %s %d of '%s' is too wide!\n", what, index, Core::QuotedText(this->filename.Get()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zZ3d2Loader::ReadVertices(void* buffer, int bufferSize)
{
    // Reading continues where Open stopped. The readers share pos, so vertices must be read before
    // triangles and triangles before edges, each once per Open.
    z_assert(this->text);
    z_assert(buffer);
    z_assert_as((int64_t)this->numVertices * this->vertexWidth * 4 == bufferSize,
                "(this->numVertices * this->vertexWidth * sizeof(float)) == bufferSize");
    float* vPtr = (float*)buffer;
    for (int v = 0; v < this->numVertices; v++)
    {
        if (!this->IsDataLine("v", this->fileVertexWidth, "vertex", v))
        {
            return false;
        }
        int tok = 1;
        // Components lie in bit order both in the file and in the buffer. If the file has a
        // component of width 3 and then one of width 2, and just the second is wanted, tokens 1 to
        // 3 are passed over and 4 and 5 are stored.
        for (int bit = 0; bit < zVertexComponents::NumComponents; bit++)
        {
            uint32_t c = 1u << bit;
            if (this->fileVertexComponents & c)
            {
                int width = zVertexComponents::GetComponentWidth(c);
                for (int i = 0; i < width; i++, tok++)
                {
                    // The token index advances for unwanted components as well, which keeps it in
                    // step with the file's layout.
                    if (this->vertexComponents & c)
                    {
                        *vPtr++ = TokenFloat(this->tokens[tok]);
                    }
                }
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zZ3d2Loader::ReadIndices(void* buffer, int bufferSize)
{
    z_assert(this->text);
    z_assert(buffer);
    bool wide = (Index32 == this->indexType);
    if (wide)
    {
        z_assert_as((int64_t)this->numIndices * 4 == bufferSize, "bufferSize == (this->numIndices * sizeof(uint))");
    }
    else
    {
        z_assert_as((int64_t)this->numIndices * 2 == bufferSize, "bufferSize == (this->numIndices * sizeof(ushort))");
    }
    for (int t = 0; t < this->numTriangles; t++)
    {
        if (!this->IsDataLine("t", 3, "triangle", t))
        {
            return false;
        }
        for (int k = 0; k < 3; k++)
        {
            // The index stays 64 bits wide until it is checked, so 4294967296 is refused rather
            // than wrapped to vertex 0.
            int64_t index = TokenInt(this->tokens[1 + k]);
            // In a mesh of 70000 vertices, index 65536 passes for 32-bit indices but is refused
            // for 16-bit ones, where it would be stored as 0.
            if (index < 0 || index >= this->numVertices || (!wide && index > 0xFFFF))
            {
                z_printf("zZ3d2Loader: triangle %d of '%s' names vertex %lld of %d!\n", t, Core::QuotedText(this->filename.Get()).Get(),
                         (long long)index, this->numVertices);
                return false;
            }
            if (wide)
            {
                ((uint32_t*)buffer)[t * 3 + k] = (uint32_t)index;
            }
            else
            {
                ((uint16_t*)buffer)[t * 3 + k] = (uint16_t)index;
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zZ3d2Loader::ReadEdges(void* buffer, int bufferSize)
{
    z_assert(this->text);
    z_assert(buffer);
    z_assert_as((int64_t)this->numEdges * 8 == bufferSize, "bufferSize == (this->numEdges * 4 * sizeof(ushort))");
    Edge* edges = (Edge*)buffer;
    for (int e = 0; e < this->numEdges; e++)
    {
        if (!this->IsDataLine("e", 4, "edge", e))
        {
            return false;
        }
        for (int k = 0; k < 4; k++)
        {
            int64_t v = TokenInt(this->tokens[1 + k]);
            if (v < 0 || v > 0xFFFF)
            {
                z_printf("zZ3d2Loader: edge %d of '%s' lies outside the mesh!\n", e, Core::QuotedText(this->filename.Get()).Get());
                return false;
            }
            uint16_t u = (uint16_t)v;
            // The first two values are faces and the last two vertices: "e 5 6 10 11" gives face
            // {5, 6} and vertex {10, 11}.
            if (k < 2)
            {
                edges[e].face[k] = u;
            }
            else
            {
                edges[e].vertex[k - 2] = u;
            }
        }
    }
    // The loop has checked no more than the 16-bit range, so the finished array still goes through
    // CheckEdges.
    return this->CheckEdges(edges, this->numEdges);
}
