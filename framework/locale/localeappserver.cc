//------------------------------------------------------------------------------
//  localeappserver.cc
//------------------------------------------------------------------------------
#include "framework/locale/localeappserver.h"
#include "framework/application/app.h"

namespace Locale
{
FoundationImplementClass(Locale::LocaleAppServer, Application::AppServer);
ApplicationRegisterServer("Locale", Locale::LocaleAppServer, true);

// Has to run before Open, which passes dbPath on to a load that asserts a non-empty path. Both
// branches set it, so a missing or rejected language falls back to the common database.
void
LocaleAppServer::Configure(Application::App* app)
{
    // the application checked the language code before it names a file
    const zString& language = app->GetLanguage();
    if (language.IsValid() && Application::App::IsValidLanguage(language))
    {
        this->dbPath.Format("export:db/locale_%s.db4", language.Get());
    }
    else
    {
        this->dbPath = "export:db/locale.db4";
    }
}

bool
LocaleAppServer::Open()
{
    z_assert(!this->isOpen);
    this->localeServer = LocaleServer::Create();
    this->localeServer->Open();
    // The load result is not returned here, so Open succeeds even without a readable database;
    // missing ids then show as "LOCALIZE: ..." texts.
    this->localeServer->AddLocaleDatabase("_Locale", this->dbPath);
    this->isOpen = true;
    return true;
}

void
LocaleAppServer::Close()
{
    z_assert(this->isOpen);
    this->localeServer->Close();
    // Drops this reference; a new LocaleServer asserts that no earlier one is alive.
    this->localeServer = 0;
    this->isOpen = false;
}
} // namespace Locale
