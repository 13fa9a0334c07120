#pragma once
//------------------------------------------------------------------------------
/**
    @class zZ3d2Loader

    Reads z3d2 text mesh files: header lines ("type z3d2", "numgroups",
    "numvertices", "vertexwidth", "numtris", "numedges", "vertexcomps",
    "g" per group) in any order, then "v", "t" and "e" lines. Integers read
    like atoi, floats like atof in the "C" locale.

    The file is read whole at Open; lines may be of any length.
*/
#include <string>
#include "engine/gfx2/zmeshloader.h"

class zZ3d2Loader : public zMeshLoader
{
public:
    zZ3d2Loader();
    ~zZ3d2Loader() override;
    bool Open() override;
    void Close() override;
    bool ReadVertices(void* buffer, int bufferSize) override;
    /// refuses indices that do not fit the index type or name no vertex
    bool ReadIndices(void* buffer, int bufferSize) override;
    bool ReadEdges(void* buffer, int bufferSize) override;

private:
    enum { MaxTokens = 64 };
    /// splits the next line into tokens; false at the end of the text
    bool NextLine();
    /// the line's first token compared with a keyword, its values counted
    bool IsDataLine(const char* keyword, int numValues, const char* what, int index);

    std::string textBytes;
    char* text;
    int textSize;
    int pos;
    int lineNumber;
    int numTokens;
    const char* tokens[MaxTokens];
    /// tokens beyond MaxTokens, counted but not kept
    int extraTokens;
};
