// The site address, and what it changes in a build of the sample site: without it the pages
// are those of a build before feeds existed (tests/data/build/sample_site), with it the language
// pages link their feeds and the feeds and the sitemap join the file list. The feeds' contents
// are read back by a feed library in tests/integration/check_feeds.py.
#include "core/pages/sitefeeds.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "core/pages/pagebuilder.h"
#include "support/testsite.h"

namespace pagolin {
namespace {

using testing::ReadText;
using testing::TTempFolder;

TEST(SiteAddress, ReadsTheAddressOfAFolderOrSaysWhyNot) {
  const struct {
    const char* setting;
    const char* folderURL;  // "" when there is no address
    const char* tag;
    bool problem;
  } cases[] = {
      {"https://www.example.com/", "https://www.example.com/", "tag:www.example.com,2000:/x", false},
      {"  HTTP://WWW.Example.COM  ", "http://www.example.com/", "tag:www.example.com,2000:/x", false},
      {"https://example.com:8080/our site/c%20d", "https://example.com:8080/our%20site/c%20d/",
       "tag:example.com,2000:/our%20site/c%20d/x", false},
      {"http://example.com/Müller/", "http://example.com/M%C3%BCller/", "tag:example.com,2000:/M%C3%BCller/x",
       false},
      {"", "", "", false},
      {" \t ", "", "", false},
      {"www.example.com", "", "", true},
      {"ftp://example.com/", "", "", true},
      {"https://", "", "", true},
      {"https://user:secret@example.com/", "", "", true},
      {"https://example.com/?page=1", "", "", true},
      {"https://example.com/#news", "", "", true},
      {"https://exa mple.com/", "", "", true},
      {"https://[::1]/", "", "", true},
      {"https://example.com:8o/", "", "", true},
  };
  for (const auto& c : cases) {
    std::string problem = "stale";
    const std::optional<TSiteAddress> address = TSiteAddress::FromSetting(c.setting, problem);
    EXPECT_EQ(address ? address->FolderURL() : "", c.folderURL) << c.setting;
    EXPECT_EQ(address ? address->TagURI("x") : "", c.tag) << c.setting;
    EXPECT_EQ(!problem.empty(), c.problem) << c.setting << ": " << problem;
  }
  std::string problem;
  EXPECT_EQ(TSiteAddress::FromSetting("https://example.com", problem)->FileURL("Café %41.htm"),
            "https://example.com/Caf%C3%A9%20%2541.htm");
}

// The sample site of pagolin-newsite, its files dated 2 January 2026 9:15 local time and the
// build's clock at 1 March 2026 noon, so that its pages come out the same on every run.
class SampleSiteBuild : public ::testing::Test {
 protected:
  SampleSiteBuild() {
    const std::string cmd = std::string("'") + PAGOLIN_NEWSITE + "' '" + site_ + "' --sample >/dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("pagolin-newsite failed");
    const auto day =
        static_cast<std::time_t>(LocalDateTimeToUnix(EncodeDate(2026, 1, 2) + EncodeTime(9, 15, 0, 0)));
    const utimbuf times{day, day};
    for (const auto& file : std::filesystem::directory_iterator(site_)) utime(file.path().c_str(), &times);
    data_.DataModule2Create();
    builder_.Clock = [] { return EncodeDate(2026, 3, 1) + EncodeTime(12, 0, 0, 0); };
  }
  static std::string Golden(const std::string& page) {
    return ReadText(std::string(PAGOLIN_TEST_DATA) + "/build/sample_site/" + page);
  }
  // The file list of a build of the sample site without feeds.
  std::vector<std::string> PagesAndFiles() const {
    std::vector<std::string> list = {"index.htm", "index2.htm"};
    for (const char* name : {"quillpad", "ledgerlite", "safehaven", "pixelgarten"})
      for (const char* ext : {".zip", ".gif"}) list.push_back(name + std::string(ext));
    for (const char* name : {"mirror.gif", "forum.gif", "usenet.gif", "index1.htm"}) list.push_back(name);
    for (std::string& name : list) name = site_ + name;
    return list;
  }
  // Files named *.xml, and what their writing may leave (*.xml.tmp...).
  int XmlFiles() const {
    int n = 0;
    for (const auto& file : std::filesystem::directory_iterator(site_))
      n += file.path().filename().string().find(".xml") != std::string::npos;
    return n;
  }

  TTempFolder folder_;
  std::string site_ = folder_.Path() + "site/";
  TDataModule2 data_{site_};
  TSettings settings_{site_};
  TPageBuilder builder_{data_, settings_};
};

TEST_F(SampleSiteBuild, WithoutASiteAddressThePagesAreThoseOfBeforeAndNoFeedIsWritten) {
  builder_.BuildPages();
  for (const char* page : {"index.htm", "index1.htm", "index2.htm"})
    EXPECT_EQ(ReadText(site_ + page), Golden(page));
  EXPECT_EQ(builder_.FileList, PagesAndFiles());
  EXPECT_EQ(XmlFiles(), 0);
}

TEST_F(SampleSiteBuild, ASiteAddressLinksEachLanguagePageToItsFeedAndListsFeedsAndSitemap) {
  settings_.SiteURL = "https://www.example.com/";
  settings_.Organization = "A&B";
  builder_.BuildPages();
  EXPECT_EQ(ReadText(site_ + "index.htm"), Golden("index.htm"));
  for (const char* n : {"1", "2"}) {
    std::string expected = Golden(std::string("index") + n + ".htm");
    expected.insert(expected.find("</HEAD>"),
                    std::string("<link rel=\"alternate\" type=\"application/atom+xml\" "
                                "title=\"A&amp;B - ") +
                        (*n == '1' ? "English" : "Deutsch") + "\" href=\"index" + n + ".xml\">\r\n");
    EXPECT_EQ(ReadText(site_ + "index" + n + ".htm"), expected);
  }
  std::vector<std::string> list = PagesAndFiles();
  list.insert(list.begin() + 2, site_ + "index2.xml");
  list.insert(list.end(), {site_ + "index1.xml", site_ + "sitemap.xml"});
  EXPECT_EQ(builder_.FileList, list);
  EXPECT_EQ(XmlFiles(), 3) << "and no temporary file is left";
}

TEST_F(SampleSiteBuild, AnAddressOrHomePageThatCannotHaveFeedsStopsTheBuildBeforeAnyFile) {
  for (const auto& [address, home] :
       {std::pair{"example.com", "index.htm"}, {"https://example.com/", "news.XML"}}) {
    settings_.SiteURL = address;
    settings_.WWWHomepageFile = home;
    EXPECT_THROW(builder_.BuildPages(), EBuildError) << address << " " << home;
    EXPECT_FALSE(std::filesystem::exists(site_ + home));
  }
}

}  // namespace
}  // namespace pagolin
