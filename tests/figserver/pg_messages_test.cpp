// Messages about the figure server never show its password, and never mangle libpq's
// or the server's texts to hide it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/postgres/pg_connection.h"
#include "support/db_error.h"
#include "support/pg_server.h"

using zt::store::PgConnection;
using zt::test::dbErrorOf;
using zt::test::PgServer;

TEST(PgMessages, AOneLetterPasswordLeavesTheTextsWhole) {
    // "e" occurs in nearly every word: a message cleaned by replacing it would read
    // "conn***ction to s***rv***r".
    const std::string absent = "/nonexistent-zentoria";
    const std::string refused = dbErrorOf([&] { PgConnection::open("host=" + absent + " dbname=cifre password=e"); });
    EXPECT_EQ(refused.find("***"), std::string::npos) << refused;
    EXPECT_NE(refused.find("PostgreSQL server socket " + absent + "/cifre: cannot connect: "), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("connection to server"), std::string::npos) << refused;

    PgServer::shared().createDatabase("msg_e");
    PgConnection c = PgConnection::open(PgServer::shared().conninfo("msg_e") + " password=e");
    const std::string failed = dbErrorOf([&] { c.exec("SELECT 'sette'::integer"); });
    EXPECT_NE(failed.find("invalid input syntax for type integer: \"sette\""), std::string::npos) << failed;
    EXPECT_EQ(failed.find("***"), std::string::npos) << failed;
}

TEST(PgMessages, TheConnectionStringShownHasNoPassword) {
    for (const std::string& info : std::vector<std::string>{
             "host=db.lan dbname=cifre user=reception password=S3cret-Pw sslmode=require",
             "host=db.lan dbname=cifre password = 'S3 cret-Pw'",
             "postgresql://reception:S3cret%2DPw@db.lan/cifre?sslmode=require",
             "postgresql://reception@db.lan/cifre?password=S3cret-Pw"}) {
        const std::string shown = zt::store::conninfoWithoutPassword(info);
        EXPECT_EQ(shown.find("S3"), std::string::npos) << shown;
        EXPECT_NE(shown.find("host='db.lan'"), std::string::npos) << shown;
        EXPECT_NE(shown.find("dbname='cifre'"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("password"), std::string::npos) << shown;
    }
    EXPECT_EQ(zt::store::conninfoWithoutPassword("dbname=x password=S3cret =oops").find("S3"), std::string::npos);
}
