#pragma once
//------------------------------------------------------------------------------
/**
    A script fixture that builds an object of a class from Tcl commands,
    saves it, reloads the saved script into a fresh object and saves that
    again: both saves must be identical. Answers the command lines of the
    first save, without header and footer.
*/
#include <sstream>
#include <string>
#include "support/scriptfixture.h"

namespace TestSupport
{
struct SaveCase
{
    const char* name;
    const char* commands;  // Tcl run on the fresh object
    const char* saved;     // the object's saved commands, one a line
};

class NodeCmdsFixture : public ScriptFixture
{
protected:
    // the command lines of an object script, without header and footer
    std::string Body(const std::string& file)
    {
        std::istringstream in(this->Read(file));
        std::string line, out;
        while (std::getline(in, line))
        {
            if (!line.empty() && line[0] != '#')
                out += line + "\n";
        }
        return out;
    }
    std::string RoundTrip(const char* cls, const char* commands)
    {
        zRoot* node = this->ks->New(cls, "/n");
        this->ks->SetCwd(node);
        EXPECT_EQ("", this->Tcl(commands)) << commands;
        this->ks->SetCwd(this->ks->GetRoot());
        EXPECT_TRUE(node->SaveAs("tst:a.n2"));
        node->Release();
        zRoot* loaded = this->ks->Load("tst:a.n2");
        EXPECT_NE(nullptr, loaded);
        if (!loaded)
            return "";
        EXPECT_STREQ(cls, loaded->GetClass()->GetName());
        EXPECT_TRUE(loaded->SaveAs("tst:b.n2"));
        loaded->Release();
        EXPECT_EQ(this->Read("a.n2"), this->Read("b.n2"));
        return this->Body("a.n2");
    }
    void RunTable(const char* cls, const SaveCase* cases, size_t n)
    {
        for (size_t i = 0; i < n; i++)
        {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(cases[i].saved, this->RoundTrip(cls, cases[i].commands));
        }
    }
};
} // namespace TestSupport
