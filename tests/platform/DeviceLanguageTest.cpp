#include "platform/DeviceLanguage.h"

#include <gtest/gtest.h>

namespace nc {
namespace {

TEST(DeviceLanguage, LocalesNameTheirLanguage) {
    struct Case {
        const char* locale;
        const char* name;
    };
    const Case cases[] = {
        {"ko_KR.UTF-8", "Korean"},
        {"ja_JP", "Japanese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"es_MX", "Spanish"},
        {"id_ID", "Indonesian"},
        {"en_GB.UTF-8", "English"},
        {"de", "German"},
        {"sr_RS@latin", "SerboCroatian"},
        // Languages without texts of their own keep their name: the stored choice says what the
        // device is, and the game shows English for it.
        {"ar_EG.UTF-8", "Arabic"},
        {"tr_TR", "Turkish"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"he_IL", "Hebrew"},
        {"sw_KE", "Unknown"},
        // A prefix is a whole language code, not the start of another one.
        {"kok_IN", "Unknown"},
        {"enx", "Unknown"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.name) << c.locale;
}

TEST(DeviceLanguage, TheGamesLanguagesAreFoundInAnyCaseAndOthersAreNot) {
    EXPECT_EQ(GameLanguageNamed("chinesetraditional"), "ChineseTraditional");
    EXPECT_EQ(GameLanguageNamed("THAI"), "Thai");
    for (const char* other : {"Arabic", "Chinese", "", "Korean ", "Unknown"})
        EXPECT_FALSE(GameLanguageNamed(other).has_value()) << other;
    // Every locale of the fourteen maps back to a game language.
    for (const char* locale :
         {"ko", "ja", "zh_CN", "zh_TW", "en", "de", "fr", "es", "it", "pt", "id", "ru", "vi", "th"})
        EXPECT_TRUE(GameLanguageNamed(SystemLanguageFromLocale(locale)).has_value()) << locale;
}

}  // namespace
}  // namespace nc
