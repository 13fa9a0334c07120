#pragma once
//------------------------------------------------------------------------------
/**
    A kernel with "user:" and "export:" in a scratch folder, the database
    server, the user profile "Anna" and an empty pristine game database
    "export:db/game.db4".
*/
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/loader/userprofile.h"
#include "support/kernelfixture.h"

namespace TestSupport
{
class GameDbFixture : public KernelFixture
{
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->server = Db2::DbServer::Create();
        this->profile = Loader::UserProfile::Create();
        ASSERT_TRUE(this->profile->SetName("Anna"));
        this->pristine = Db2::DbFactory::Instance()->CreateDatabase();
        this->pristine->SetFilename("export:db/game.db4");
        this->pristine->SetAccessMode(Db2::Database::ReadWriteCreate);
        ASSERT_TRUE(this->pristine->Open());
    }
    void TearDown() override
    {
        if (this->pristine->IsOpen())
        {
            this->pristine->Close();
        }
        this->pristine = 0;
        this->server->CloseAllDatabases();
        this->profile = 0;
        this->server = 0;
        KernelFixture::TearDown();
    }
    /// a file of the profile's folder as bytes
    std::string ProfileFile(const std::string& rel) { return this->Read("user/Halvane/profiles/Anna/" + rel); }

    Ptr<Db2::DbServer> server;
    Ptr<Loader::UserProfile> profile;
    /// open until a test closes it, so the test can fill it first
    Ptr<Db2::Database> pristine;
};
} // namespace TestSupport
