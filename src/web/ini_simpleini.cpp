// The browser build links no libinih (Debian's source archive of it cannot be had where
// the web libraries are built), so the INI reader's one call into it is answered here
// with SimpleIni, header-only and from Debian too. Both read past lines they cannot make
// sense of; where a key repeats, the handler sees every value in order, so the last wins.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // Debian ships the definitions behind this switch
#include <SimpleIni.h>
#include <ini.h>

#include <cstring>

extern "C" int ini_parse_string(const char* text, ini_handler handler, void* user) {
    CSimpleIniCaseA ini;
    ini.SetMultiKey(true);
    ini.SetMultiLine(false);
    if (ini.LoadData(text, std::strlen(text)) < 0) return -1;
    CSimpleIniCaseA::TNamesDepend sections;
    ini.GetAllSections(sections);
    sections.sort(CSimpleIniCaseA::Entry::LoadOrder());
    for (const auto& section : sections) {
        CSimpleIniCaseA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniCaseA::Entry::LoadOrder());
        for (const auto& key : keys) {
            CSimpleIniCaseA::TNamesDepend values;
            ini.GetAllValues(section.pItem, key.pItem, values);
            values.sort(CSimpleIniCaseA::Entry::LoadOrder());
            for (const auto& value : values)
                if (!handler(user, section.pItem, key.pItem, value.pItem)) return -1;
        }
    }
    return 0;
}
