// The publish address and the SSH host keys: what the setting may hold, the addresses and paths
// made of it, and fingerprints and known_hosts lines as OpenSSH writes them.
#include "core/publish/publishurl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "core/publish/knownhosts.h"
#include "support/testsite.h"

namespace pagolin {
namespace {

using testing::ReadText;
using testing::TTempFolder;
using testing::WriteBytes;

struct TUrlCase {
  const char* setting;
  TPublishProtocol protocol;
  const char* host;
  int port;
  const char* user;
  const char* folder;
  const char* fileUrl;  // CurlUrl of "a b\xC3\xA4.htm"
};

TEST(PublishUrlTest, ReadsTheThreeFormsAndMakesFileAddresses) {
  const TUrlCase cases[] = {
      {"sftp://example.net/var/www/", TPublishProtocol::ppSftp, "example.net", 22, "", "/var/www",
       "sftp://example.net:22/var/www/a%20b%C3%A4.htm"},
      {"SFTP://jo@example.net:2222/~/site", TPublishProtocol::ppSftp, "example.net", 2222, "jo", "/~/site",
       "sftp://example.net:2222/~/site/a%20b%C3%A4.htm"},
      {"ftps://[::1]/my%20site", TPublishProtocol::ppFtps, "[::1]", 21, "", "/my site",
       "ftp://[::1]:21/my%20site/a%20b%C3%A4.htm"},
      {"ftp://host", TPublishProtocol::ppFtp, "host", 21, "", "", "ftp://host:21/a%20b%C3%A4.htm"},
  };
  for (const TUrlCase& c : cases) {
    SCOPED_TRACE(c.setting);
    const TPublishUrl url = ParsePublishUrl(c.setting);
    EXPECT_EQ(url.Protocol, c.protocol);
    EXPECT_EQ(url.Host, c.host);
    EXPECT_EQ(url.Port, c.port);
    EXPECT_EQ(url.User, c.user);
    EXPECT_EQ(url.Folder, c.folder);
    EXPECT_EQ(CurlUrl(url, "a b\xC3\xA4.htm"), c.fileUrl);
  }
}

TEST(PublishUrlTest, RefusesWhatIsNoFolderAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://example.net/www", "must begin with sftp://"},
      {"example.net/www", "must begin with sftp://"},
      {"sftp://jo:secret@example.net/www", "must not hold a password"},
      {"sftp://example.net:0/www", "valid port"},
      {"sftp://example.net:99999/www", "valid port"},
      {"sftp://example.net:x/www", "valid port"},
      {"sftp:///www", "names no server"},
      {"ftp://example.net/www?x=1", "query"},
  };
  for (const auto& [setting, why] : cases) {
    try {
      ParsePublishUrl(setting);
      ADD_FAILURE() << setting << " was taken";
    } catch (const EPublishError& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
}

TEST(PublishUrlTest, SftpCommandPathsAreQuotedAndRelativeInTheHomeFolder) {
  EXPECT_EQ(SftpCommandPath(ParsePublishUrl("sftp://h/~/site"), "a \"b\".htm"), "\"site/a \\\"b\\\".htm\"");
  EXPECT_EQ(SftpCommandPath(ParsePublishUrl("sftp://h/var/www"), "a\\b"), "\"/var/www/a\\\\b\"");
  EXPECT_EQ(ServerName(ParsePublishUrl("sftp://h:2222/x")), "h:2222");
  EXPECT_EQ(ServerName(ParsePublishUrl("ftps://h:21/x")), "h");
}

// The fingerprint and the line as ssh-keygen gives them for a key it made.
TEST(KnownHostsTest, FingerprintAndLineMatchOpenSsh) {
  TTempFolder dir;
  const std::string key = dir.Path() + "key";
  ASSERT_EQ(std::system(("ssh-keygen -q -t ed25519 -N '' -C x -f '" + key + "'").c_str()), 0);
  const std::string pub = ReadText(key + ".pub");  // "ssh-ed25519 BASE64 x"
  const std::string base64 = pub.substr(12, pub.find(' ', 12) - 12);
  std::FILE* pipe = ::popen(("ssh-keygen -lf '" + key + ".pub'").c_str(), "r");
  char line[256] = {};
  ASSERT_TRUE(std::fgets(line, sizeof line, pipe));
  ::pclose(pipe);
  const std::string listed(line);  // "256 SHA256:... x (ED25519)"
  const std::string expected = listed.substr(4, listed.find(' ', 4) - 4);

  std::string blob;
  {
    // The blob is the base64 of the public key line, decoded.
    const std::string b64chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int bits = 0, value = 0;
    for (char c : base64) {
      if (c == '=') break;
      value = value << 6 | static_cast<int>(b64chars.find(c));
      if ((bits += 6) >= 8) blob += static_cast<char>((value >> (bits -= 8)) & 0xFF);
    }
  }
  EXPECT_EQ(HostKeyFingerprint(blob), expected);
  EXPECT_EQ(HostKeyType(blob), "ssh-ed25519");
  EXPECT_EQ(KnownHostsLine("example.net", 22, blob), "example.net ssh-ed25519 " + base64);
  EXPECT_EQ(KnownHostsLine("127.0.0.1", 2222, blob), "[127.0.0.1]:2222 ssh-ed25519 " + base64);
}

TEST(KnownHostsTest, AddingMakesTheFolderAndFileForTheUserAloneAndEndsTheLastLine) {
  TTempFolder dir;
  const std::string file = dir.Path() + "ssh/known_hosts";
  std::string error;
  ASSERT_TRUE(AddKnownHost(file, "a ssh-ed25519 AAAA", error)) << error;
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  WriteBytes(file, "old line without end");
  ASSERT_TRUE(AddKnownHost(file, "b ssh-ed25519 BBBB", error)) << error;
  EXPECT_EQ(ReadText(file), "old line without end\nb ssh-ed25519 BBBB\n");
}

}  // namespace
}  // namespace pagolin
