#pragma once
//------------------------------------------------------------------------------
/**
    @class zBinScriptServer

    Reads and writes object scripts in the binary ZOB0 form: the magic,
    a header string naming the parser and the class, then blocks until the
    end of the file: "_new" (class, name), "_sel" (path) and commands (id,
    argument length, arguments). Little-endian; strings are a 16-bit length
    and the bytes. Runs no other scripts.

    A file that ends inside a block, selects a path that does not exist or
    names a class that cannot be created fails to run; the blocks before
    the fault stay applied.
*/
#include <cstdint>
#include "engine/script/zscriptserver.h"

class zArg;

class zBinScriptServer : public zScriptServer
{
public:
    zBinScriptServer();

    bool RunScript(const char* filename, zString& result) override;
    zFile* WriteBegin(const char* filename, zRoot* obj) override;
    bool WriteBeginNewObject(zFile* file, zRoot* obj, zRoot* owner) override;
    bool WriteBeginSelObject(zFile* file, zRoot* obj, zRoot* owner) override;
    bool WriteCmd(zFile* file, zCmd* cmd) override;
    bool WriteEndObject(zFile* file, zRoot* obj, zRoot* owner) override;
    bool WriteEnd(zFile* file) override;

protected:
    virtual ~zBinScriptServer();

private:
    enum BlockResult
    {
        BlockOk,
        BlockEnd,       // no bytes left: the script is done
        BlockFailed,    // a cut or broken block
    };
    bool GetHeader();
    BlockResult ReadBlock();
    bool GetInArgs(zCmd* cmd, const unsigned char* end);
    bool GetInt(int32_t& val);
    bool GetShort(uint16_t& val);
    bool GetByte(unsigned char& val);
    bool GetString(zString& str);
    static int GetArgLength(zCmd* cmd);
    static void PutString(zFile* file, const char* str);

    unsigned char* fileBuffer;
    const unsigned char* readPtr;
    const unsigned char* endPtr;
};
