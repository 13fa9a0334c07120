#pragma once
//------------------------------------------------------------------------------
/**
    @class Locale::LocaleAppServer
    The application's "Locale" server: opens the locale server with the
    locale database of the application's language,
    "export:db/locale_<language>.db4", or "export:db/locale.db4" without
    one; closes it again.
*/
#include "framework/application/appserver.h"
#include "framework/locale/localeserver.h"

namespace Locale
{
class LocaleAppServer : public Application::AppServer
{
    FoundationDeclareClass(LocaleAppServer);
public:
    void Configure(Application::App* app) override;
    bool Open() override;
    void Close() override;
    /// the locale database Open adds
    const zString& GetDatabasePath() const { return this->dbPath; }

private:
    zString dbPath;
    Ptr<LocaleServer> localeServer;
};
} // namespace Locale
