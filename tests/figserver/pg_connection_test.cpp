// The connection to the figure server, against a server the tests start for themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include <QLocale>

#include "common/env.h"
#include "common/translate.h"
#include "store/postgres/pg_connection.h"
#include "support/db_error.h"
#include "support/holds.h"
#include "support/pg_server.h"

using zt::Currency;
using zt::store::PgConnection;
using zt::store::PgParam;
using zt::test::dbErrorOf;
using zt::test::holds;
using zt::test::PgServer;

namespace {

TEST(PgServerFixture, ListensOnlyOnItsOwnSocketAndNotAsRoot) {
    PgServer& server = PgServer::shared();
    EXPECT_EQ(server.query("postgres", "SHOW listen_addresses"), "");
    EXPECT_TRUE(std::filesystem::exists(server.socketDir() / ".s.PGSQL.5432"));
    // The data folder belongs to the user the server runs as.
    const auto owner = [&] {
        struct stat st {};
        ::stat((server.socketDir() / "data").c_str(), &st);
        return st.st_uid;
    }();
    EXPECT_NE(owner, 0u);
}

TEST(PgConnection, ConnectsThroughTheSettingAndNamesTheServer) {
    const std::string info = PgServer::shared().createDatabase("conn_setting");
    ::setenv("ZENTORIA_FIGURES_DB", info.c_str(), 1);
    const auto setting = zt::figuresServerSetting();
    ::setenv("ZENTORIA_FIGURES_DB", "   ", 1);
    EXPECT_FALSE(zt::figuresServerSetting());
    ::unsetenv("ZENTORIA_FIGURES_DB");
    EXPECT_FALSE(zt::figuresServerSetting());
    ASSERT_TRUE(setting);
    PgConnection c = PgConnection::open(*setting);
    EXPECT_EQ(c.server(), "socket " + PgServer::shared().socketDir().string() + "/conn_setting");
    EXPECT_EQ(c.exec("SELECT current_setting('client_encoding')").text(0, 0), "UTF8");
    // TLS settings are libpq's: taken as written (a Unix socket carries no TLS).
    EXPECT_NO_THROW(PgConnection::open(info + " sslmode=require"));
    const std::string bad = dbErrorOf([&] { PgConnection::open(info + " sslmode=sometimes password=S3cret-Pw"); });
    EXPECT_NE(bad.find("sslmode"), std::string::npos) << bad;
    EXPECT_EQ(bad.find("S3cret"), std::string::npos) << bad;
}

TEST(PgConnection, ValuesTravelBoundAndExact) {
    PgConnection c = PgConnection::open(PgServer::shared().createDatabase("conn_values"));
    c.execScript("CREATE TABLE t (k integer, s text, m numeric(19,4), d numeric)");
    const std::string hostile = "O'Brien'); DROP TABLE t; --\t\\ \"x\" \xC3\xA0";
    const Currency most = Currency::fromTenThousandths(INT64_MAX);
    c.exec("INSERT INTO t VALUES ($1, $2, $3, $4)", {1, hostile, most, 0.1});
    c.exec("INSERT INTO t VALUES ($1, $2, $3, $4)", {2, PgParam(), Currency::fromTenThousandths(-1), 1.0 / 3});
    c.copyRows("t", {"k", "s", "m", "d"},
               {{3, "tab\there\nnew line \\N", Currency::parse("12.5").value(), PgParam()}, {4, PgParam(), 7, -2.5}});

    const auto r = c.exec("SELECT k, s, m, d FROM t ORDER BY k");
    ASSERT_EQ(r.rows(), 4);
    EXPECT_EQ(r.text(0, 1), hostile);
    EXPECT_EQ(r.text(0, 2), "922337203685477.5807");
    EXPECT_EQ(r.currency(0, 2), most);
    EXPECT_EQ(r.text(0, 3), "0.1");
    EXPECT_EQ(r.value(0, 0), zt::store::Value(std::int64_t{1}));
    EXPECT_TRUE(r.value(1, 1).isNull());
    EXPECT_EQ(r.currency(1, 2), Currency::fromTenThousandths(-1));
    EXPECT_EQ(r.value(1, 3).toDouble(), 1.0 / 3);  // the shortest text reads back to the same double
    EXPECT_EQ(r.text(2, 1), "tab\there\nnew line \\N");
    EXPECT_EQ(r.currency(2, 2), Currency::parse("12.5"));
    EXPECT_TRUE(r.isNull(2, 3));
    EXPECT_TRUE(r.isNull(3, 1));
    EXPECT_EQ(r.text(3, 3), "-2.5");
    EXPECT_EQ(c.exec("SELECT sum(m) FROM t WHERE k > 1").text(0, 0), "19.4999");

    // A transaction whose failed statement was caught inside it is not reported as done.
    const std::string message = dbErrorOf([&] {
        c.transaction([&] {
            c.exec("DELETE FROM t");
            EXPECT_NE(dbErrorOf([&] { c.exec("SELECT 1 / 0"); }), "(no error)");
        });
    });
    EXPECT_NE(message.find("rolled it back"), std::string::npos) << message;
    EXPECT_EQ(c.exec("SELECT count(*) FROM t").text(0, 0), "4");
}

TEST(PgConnection, NoMessageShowsThePassword) {
    const std::string dir = PgServer::shared().socketDir().string();
    // A server that is not there, named with a password in every form libpq reads.
    const std::string absent = "/nonexistent-zentoria";
    for (const std::string& info : std::vector<std::string>{
         "host=" + absent + " dbname=cifre user=x password=S3cret-Pw",
          "host=" + absent + " dbname=cifre password = 'S3cret-Pw'",
          "postgresql://x:S3cret-Pw@%2Fnonexistent-zentoria/cifre",
          "postgresql://x:S3cret%2DPw@%2Fnonexistent-zentoria/cifre"}) {
        const std::string message = dbErrorOf([&] { PgConnection::open(info); });
        EXPECT_EQ(message.find("S3cret"), std::string::npos) << message;
        EXPECT_NE(message.find("PostgreSQL server socket " + absent + "/cifre: cannot connect"), std::string::npos)
            << message;
    }
    // Under an Italian locale the message is Italian around libpq's own and says what to do.
    {
        struct Back {
            ~Back() { zt::useTranslation(QLocale(QLocale::English, QLocale::UnitedStates)); }
        } back;
        ASSERT_TRUE(zt::useTranslation(QLocale(QLocale::Italian, QLocale::Italy)));
        const std::string message = dbErrorOf([&] { PgConnection::open("host=" + absent + " dbname=cifre"); });
        EXPECT_FALSE(holds(message, "PostgreSQL server socket"));
        EXPECT_TRUE(holds(message, "server PostgreSQL socket " + absent + "/cifre: impossibile collegarsi: "));
        EXPECT_TRUE(holds(message, "Controllare che il server sia acceso"));
        EXPECT_TRUE(holds(message, "ZENTORIA_FIGURES_DB"));
    }
    // Strings libpq cannot read quote themselves in its messages.
    for (const std::string& info : std::vector<std::string>{"dbname=cifre password=S3cret-Pw =oops", "postgresql://x:S3cret-Pw@h/d?nokey=%zz"}) {
        const std::string message = dbErrorOf([&] { PgConnection::open(info); });
        EXPECT_EQ(message.find("S3cret"), std::string::npos) << message;
        EXPECT_NE(message.find("ZENTORIA_FIGURES_DB"), std::string::npos) << message;
    }
    EXPECT_EQ(dbErrorOf([&] { PgConnection::open("postgresql://x:S3cret-Pw@h:port/d"); }).find("S3cret"),
              std::string::npos);
    // A statement's error names the server; the server's text is shown as it is (the
    // value quoted there is the statement's, not taken from the connection string).
    PgServer::shared().createDatabase("conn_errors");
    PgConnection c = PgConnection::open("host=" + dir + " user=zentoria dbname=conn_errors password=S3cret-Pw");
    const std::string message = dbErrorOf([&] { c.exec("SELECT 'Valore-7'::integer"); });
    EXPECT_TRUE(holds(message, "\"Valore-7\""));
    EXPECT_NE(message.find("PostgreSQL server socket " + dir + "/conn_errors: the statement failed: "),
              std::string::npos)
        << message;
}

TEST(PgConnection, AServerThatGoesAwayIsReportedAndKeepsNothingHalfWritten) {
    PgServer& server = PgServer::shared();
    PgConnection c = PgConnection::open(server.createDatabase("conn_lost") + " password=S3cret-Pw");
    c.execScript("CREATE TABLE t (k integer)");
    std::string message;
    try {
        c.transaction([&] {
            c.exec("INSERT INTO t VALUES ($1)", {1});
            server.stop();
            c.exec("INSERT INTO t VALUES ($1)", {2});
        });
    } catch (const zt::store::DbError& e) {
        message = e.what();
    }
    server.start();
    EXPECT_NE(message.find("PostgreSQL server socket " + server.socketDir().string() +
                           "/conn_lost: the statement failed: the connection to the server was lost"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find("S3cret"), std::string::npos) << message;
    EXPECT_EQ(server.query("conn_lost", "SELECT count(*) FROM t"), "0");
    // The connection says it is gone rather than hanging or crashing.
    EXPECT_NE(dbErrorOf([&] { c.exec("SELECT 1"); }).find("lost"), std::string::npos);
}

// A one-letter password leaves libpq's and the server's texts whole ("e" hidden would give
// "conn***ction to s***rv***r").
TEST(PgMessages, AOneLetterPasswordLeavesTheTextsWhole) {
    const std::string absent = "/nonexistent-zentoria";
    const std::string refused = dbErrorOf([&] { PgConnection::open("host=" + absent + " dbname=cifre password=e"); });
    EXPECT_TRUE(holds(refused, "PostgreSQL server socket " + absent + "/cifre: cannot connect: "));
    EXPECT_TRUE(holds(refused, "connection to server"));
    PgServer::shared().createDatabase("msg_e");
    PgConnection c = PgConnection::open(PgServer::shared().conninfo("msg_e") + " password=e");
    const std::string failed = dbErrorOf([&] { c.exec("SELECT 'sette'::integer"); });
    EXPECT_TRUE(holds(failed, "invalid input syntax for type integer: \"sette\""));
    for (const std::string& message : {refused, failed}) EXPECT_FALSE(holds(message, "***"));
}

TEST(PgMessages, TheConnectionStringShownHasNoPassword) {
    for (const std::string& info : std::vector<std::string>{
             "host=db.lan dbname=cifre user=reception password=S3cret-Pw sslmode=require",
             "host=db.lan dbname=cifre password = 'S3 cret-Pw'",
             "postgresql://reception:S3cret%2DPw@db.lan/cifre?sslmode=require",
             "postgresql://reception@db.lan/cifre?password=S3cret-Pw"}) {
        const std::string shown = zt::store::conninfoWithoutPassword(info);
        EXPECT_TRUE(holds(shown, "host='db.lan'"));
        EXPECT_TRUE(holds(shown, "dbname='cifre'"));
        for (const char* hidden : {"S3", "password"}) EXPECT_FALSE(holds(shown, hidden));
    }
    EXPECT_FALSE(holds(zt::store::conninfoWithoutPassword("dbname=x password=S3cret =oops"), "S3"));
}

// A transaction that fails leaves nothing for the next one on the same connection: after a
// row is written, the program's own exception, a failed statement (a duplicate key aborts
// the transaction on the server), a failed statement caught inside.
TEST(PgTransaction, AThrowingTransactionLeavesNothingForTheNextOnTheSameConnection) {
    const std::string info = PgServer::shared().createDatabase("tx_kept");
    PgConnection c = PgConnection::open(info);
    c.execScript("CREATE TABLE t (k integer PRIMARY KEY)");
    const std::pair<const char*, void (*)(PgConnection&)> cases[] = {
        {"own exception", [](PgConnection&) { throw std::runtime_error("stop"); }},
        {"failed statement", [](PgConnection& c) { c.exec("INSERT INTO t VALUES (1)"); }},
        {"caught inside", [](PgConnection& c) { try { c.exec("SELECT no_such_column FROM t"); } catch (const std::exception&) {} }},
    };
    int next = 2;
    for (const auto& [what, fail] : cases) {
        EXPECT_ANY_THROW(c.transaction([&] { c.exec("INSERT INTO t VALUES (1)"); fail(c); })) << what;
        // No "current transaction is aborted", and none of the failed one's rows.
        EXPECT_NO_THROW(c.transaction([&] { c.exec("INSERT INTO t VALUES ($1)", {next}); })) << what;
        EXPECT_EQ(PgServer::shared().query("tx_kept", "SELECT k FROM t ORDER BY k"), std::to_string(next)) << what;
        PgServer::shared().exec("tx_kept", "DELETE FROM t");
        ++next;
    }
}

// Nothing waits on the server for good: a statement past its limit is cancelled, reported
// naming the server, and nothing of its transaction is kept.
TEST(PgTimeLimit, LimitsComeFromTheConnectionStringOrTheDefaults) {
    const auto limits = [](const std::string& options) {
        const auto l = zt::store::statementLimitsOf("dbname=x" + options);
        return std::pair{l.readSeconds, l.longSeconds};
    };
    EXPECT_EQ(limits(""), std::pair(30.0, 300.0));
    EXPECT_EQ(limits(" options='-c zentoria.read_timeout=1500ms -c zentoria.write_timeout=2min'"), std::pair(1.5, 120.0));
    zt::store::setStatementLimits(12, 34);  // the defaults for what the string does not say
    const auto fromSettings = limits(" options='-c zentoria.read_timeout=2'");
    zt::store::setStatementLimits(30, 300);
    EXPECT_EQ(fromSettings, std::pair(2.0, 34.0));
}

TEST(PgTimeLimit, AStatementWaitingOnALockOrAStoppedServerIsCancelledAndItsTransactionRolledBack) {
    PgServer& server = PgServer::shared();
    const std::string info = server.createDatabase("limit_lock");
    PgConnection holder = PgConnection::open(info);
    holder.execScript("CREATE TABLE locked (k integer); CREATE TABLE written (k integer)");
    holder.exec("BEGIN"), holder.exec("LOCK TABLE locked IN ACCESS EXCLUSIVE MODE");  // every reader waits

    PgConnection c = PgConnection::open(info + " options='-c zentoria.read_timeout=1 -c zentoria.write_timeout=2'");
    const std::string read = dbErrorOf([&] { c.exec("SELECT count(*) FROM locked"); });
    EXPECT_TRUE(holds(read, "socket " + server.socketDir().string() + "/limit_lock"));
    EXPECT_TRUE(holds(read, "longer than its limit of 1 s and was cancelled"));
    EXPECT_TRUE(c.timedOut());
    // Inside a transaction, with the long limit: the row written before is not kept.
    const std::string longWork = dbErrorOf([&] {
        const zt::store::ServerLongWork push;
        c.transaction([&] { c.exec("INSERT INTO written VALUES (1)"), c.exec("SELECT count(*) FROM locked"); });
    });
    EXPECT_TRUE(holds(longWork, "limit of 2 s"));
    holder.exec("ROLLBACK");
    // The same connection goes on, and the failed transaction left nothing.
    EXPECT_EQ(c.exec("SELECT count(*) FROM written").text(0, 0), "0");
    EXPECT_EQ(c.exec("SELECT count(*) FROM locked").text(0, 0), "0");
    EXPECT_FALSE(c.timedOut());

    // A server process that stopped answering is left at the limit, and its open
    // transaction is gone with it.
    c.exec("INSERT INTO written VALUES (1)");
    const pid_t backend = std::stoi(c.exec("SELECT pg_backend_pid()").text(0, 0));
    c.exec("BEGIN"), c.exec("INSERT INTO written VALUES (2)");
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    const std::string stopped = dbErrorOf([&] { c.exec("SELECT count(*) FROM written"); });
    ::kill(backend, SIGCONT);
    EXPECT_TRUE(holds(stopped, "limit of 1 s and was cancelled"));
    EXPECT_EQ(PgConnection::open(info).exec("SELECT count(*) FROM written").text(0, 0), "1");
}

}  // namespace
