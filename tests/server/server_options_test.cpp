// The command line of billora-server: every option the usage names is
// taken, every option taken is in the usage, and --help prints the usage.

#include "server/lib/http/server_options.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

const std::vector<std::string> kRequired = {
    "--content", "content", "--db", "results.db", "--listen", "127.0.0.1:8077"};

// Each option the server takes, with a value it accepts and one it refuses.
struct Option {
  std::string name;
  std::string good;
  std::string bad;  // empty: any value is taken
};

const std::vector<Option> kOptions = {
    {"--content", "/srv/billora", ""},
    {"--db", "postgresql://billora@localhost/billora", ""},
    {"--listen", "[::1]:0", "127.0.0.1"},
    {"--public-url", "https://billora.example.org/", "billora.example.org"},
    {"--threads", "64", "0"},
    {"--upload-slots", "8", "1025"},
    {"--max-body", "2048", "1023"},
    {"--max-connections", "0", "-1"},
    {"--connections-per-address", "16", "0"},
    {"--upload-slots-per-address", "2", "x"},
    {"--uploads-per-minute", "30", "0"},
    {"--quota", "1073741824", "-5"},
    {"--quota-reserve", "268435456", "-1"},
    {"--upload-bytes-per-address", "0", "lots"},
    {"--board-refresh", "0", "60001"},
    {"--head-deadline", "5000", "99"},
    {"--body-deadline", "20000", "99"},
    {"--trusted-proxy", "::ffff:127.0.0.1", "localhost"},
};

// Options that take no value.
const std::vector<std::string> kFlags = {"--allow-sample-contestants"};

std::set<std::string> OptionsOfTheUsage() {
  const std::string usage = kServerUsage;
  const std::regex option("--[a-z-]+");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  names.erase("--help");
  return names;
}

TEST(ServerOptions, TheUsageNamesEveryOptionTakenAndNoOther) {
  std::set<std::string> taken;
  for (const Option& option : kOptions) taken.insert(option.name);
  taken.insert(kFlags.begin(), kFlags.end());
  EXPECT_EQ(OptionsOfTheUsage(), taken);
}

TEST(ServerOptions, EveryOptionTakesAGoodValueAndRefusesABadOne) {
  for (const Option& option : kOptions) {
    std::vector<std::string> args = kRequired;
    args.insert(args.end(), {option.name, option.good});
    const auto command = ParseServerOptions(args);
    EXPECT_TRUE(command) << option.name << ": " << command.error();
    if (!option.bad.empty()) {
      args.back() = option.bad;
      EXPECT_FALSE(ParseServerOptions(args)) << option.name << option.bad;
    }
    args.pop_back();
    EXPECT_FALSE(ParseServerOptions(args)) << option.name << " without value";
  }
}

TEST(ServerOptions, ValuesReachTheConfiguration) {
  std::vector<std::string> args = kRequired;
  for (const Option& option : kOptions) {
    if (option.name == "--listen") continue;
    args.insert(args.end(), {option.name, option.good});
  }
  args.insert(args.end(), {"--trusted-proxy", "10.0.0.7"});
  EXPECT_FALSE(ParseServerOptions(args)->config.allow_sample_contestants);
  args.insert(args.end(), kFlags.begin(), kFlags.end());
  const auto command = ParseServerOptions(args);
  ASSERT_TRUE(command) << command.error();
  const ServerConfig& config = command->config;
  EXPECT_TRUE(config.allow_sample_contestants);
  EXPECT_EQ(config.content_folder, "/srv/billora");
  EXPECT_EQ(config.database_path, "postgresql://billora@localhost/billora");
  EXPECT_EQ(config.host, "127.0.0.1");
  EXPECT_EQ(config.port, 8077);
  EXPECT_EQ(config.public_base, "https://billora.example.org");
  EXPECT_EQ(config.threads, 64);
  EXPECT_EQ(config.upload_slots, 8);
  EXPECT_EQ(config.max_body_bytes, 2048u);
  EXPECT_EQ(config.max_connections, 0);
  EXPECT_EQ(config.connections_per_address, 16);
  EXPECT_EQ(config.upload_slots_per_address, 2);
  EXPECT_EQ(config.uploads_per_minute, 30);
  EXPECT_EQ(config.quota_bytes, 1073741824);
  EXPECT_EQ(config.head_deadline, std::chrono::milliseconds(5000));
  EXPECT_EQ(config.body_deadline, std::chrono::milliseconds(20000));
  EXPECT_EQ(config.trusted_proxies,
            (std::vector<std::string>{"::ffff:127.0.0.1", "10.0.0.7"}));
}

TEST(ServerOptions, AnIpv6ListenAddressIsTakenWithOrWithoutBrackets) {
  for (const char* listen : {"::1:8077", "[::1]:8077"}) {
    const auto command =
        ParseServerOptions({"--content", "c", "--db", "d", "--listen", listen});
    ASSERT_TRUE(command) << listen << ": " << command.error();
    EXPECT_EQ(command->config.host, "::1") << listen;
    EXPECT_EQ(command->config.port, 8077) << listen;
  }
}

TEST(ServerOptions, RefusesWhatItDoesNotKnowAndWhatNoClientCouldReach) {
  std::vector<std::string> args = kRequired;
  args.push_back("--verbose");
  EXPECT_FALSE(ParseServerOptions(args));
  EXPECT_FALSE(ParseServerOptions({"--content", "c", "--db", "d"}));
  for (const char* wildcard : {"0.0.0.0:8077", "[::]:8077", ":::8077"}) {
    const auto refused = ParseServerOptions(
        {"--content", "c", "--db", "d", "--listen", wildcard});
    ASSERT_FALSE(refused) << wildcard;
    EXPECT_NE(refused.error().find("--public-url"), std::string::npos);
    EXPECT_TRUE(
        ParseServerOptions({"--content", "c", "--db", "d", "--listen", wildcard,
                            "--public-url", "https://billora.example.org"}))
        << wildcard;
  }
}

TEST(ServerOptions, HelpPrintsTheUsageAndSucceeds) {
  test::ScratchFolder scratch{"billora-server-test"};
  for (const char* help : {"--help", "-h"}) {
    const test::ProcessResult run =
        test::RunProcess(BILLORA_SERVER_BIN, {help}, scratch.path());
    EXPECT_EQ(run.exit_code, 0) << help;
    EXPECT_EQ(run.out, kServerUsage) << help;
    EXPECT_EQ(run.err, "") << help;
  }
  // A wrong command line gets the usage on standard error and fails.
  const test::ProcessResult wrong =
      test::RunProcess(BILLORA_SERVER_BIN, {"--bogus", "1"}, scratch.path());
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find(kServerUsage), std::string::npos);
}

}  // namespace
}  // namespace billora
