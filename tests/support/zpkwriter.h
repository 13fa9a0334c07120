#pragma once
//------------------------------------------------------------------------------
/**
    Builds the bytes of a package archive for tests: the table of contents
    records, then the data block.
*/
#include <cstdint>
#include <string>

namespace TestSupport
{
class ZpkWriter
{
public:
    ZpkWriter& Dir(const std::string& name) { return this->Rec("DIR_", Name(name)); }
    ZpkWriter& End() { return this->Rec("DEND", ""); }
    /// a member whose bytes are appended to the data block
    ZpkWriter& File(const std::string& name, const std::string& bytes)
    {
        this->Rec("FILE", Int((int)this->data.size()) + Int((int)bytes.size()) + Name(name));
        this->data += bytes;
        return *this;
    }
    /// a member record with its offset and length as given
    ZpkWriter& RawFile(const std::string& name, int offset, int length)
    {
        return this->Rec("FILE", Int(offset) + Int(length) + Name(name));
    }
    std::string Bytes(const char* magic = "0KPZ") const
    {
        // the records end at the first unknown code: the data follows
        std::string tocEnd = "XXXX";
        int dataStart = 12 + (int)this->toc.size() + 4;
        return std::string(magic, 4) + Int(0) + Int(dataStart - 8) + this->toc + tocEnd + this->data;
    }
    static std::string Int(int v)
    {
        uint32_t u = (uint32_t)v;
        return std::string{ (char)(u & 0xff), (char)((u >> 8) & 0xff), (char)((u >> 16) & 0xff), (char)(u >> 24) };
    }
    static std::string Name(const std::string& n)
    {
        return std::string{ (char)(n.size() & 0xff), (char)(n.size() >> 8) } + n;
    }

private:
    ZpkWriter& Rec(const char* code, const std::string& body)
    {
        this->toc += std::string{ code[3], code[2], code[1], code[0] } + Int(0) + body;
        return *this;
    }
    std::string toc;
    std::string data;
};
} // namespace TestSupport
