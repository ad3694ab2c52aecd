/*
 * Checks how the answer to an ODBC browse call becomes a list of servers: BrowseAnswerText turns
 * return code, buffer and reported length into text, and ServerListOfBrowseAnswer cuts the list
 * out of that text. The last test reads the list through the connection classes themselves.
 */
#include "sqlserver/connect/odbc_link.h"

#include "platform/dac/scripted_connection.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <gtest/gtest.h>

#include <sql.h>

namespace {

TEST(SqlPhysicalConnectBrowse, TheServersAreTheFirstAttributesValues) {
    EXPECT_EQ(ServerListOfBrowseAnswer("SERVER:Server={A,B\\SQL2017};UID:Login ID=?;PWD:Password=?"), "A,B\\SQL2017");
    // A closing brace with no semicolon after it stays in the result.
    EXPECT_EQ(ServerListOfBrowseAnswer("SERVER:Server={A}"), "A}");
    EXPECT_EQ(ServerListOfBrowseAnswer("SERVER:Server={};UID:Login ID=?"), "");
    EXPECT_EQ(ServerListOfBrowseAnswer(""), "");
}

TEST(SqlPhysicalConnectBrowse, AnAnswerTooLongForTheBufferIsNoList) {
    const QByteArray Answer("SERVER:Server={A};UID:Login ID=?");
    EXPECT_EQ(BrowseAnswerText(SQL_NEED_DATA, Answer, int(Answer.size())), QString::fromLatin1(Answer));
    EXPECT_EQ(BrowseAnswerText(SQL_SUCCESS, Answer, int(Answer.size())), QString::fromLatin1(Answer));
    // The reported length can exceed what the buffer held, so 1025 stands for a cut answer
    // although these bytes are few. The text given in its place has no server part and therefore
    // yields an empty list.
    EXPECT_EQ(BrowseAnswerText(SQL_NEED_DATA, Answer, 1025), "need ,more");
    EXPECT_EQ(ServerListOfBrowseAnswer(BrowseAnswerText(SQL_NEED_DATA, Answer, 1025)), "");
    EXPECT_EQ(BrowseAnswerText(SQL_ERROR, Answer, int(Answer.size())), "");
}

TEST(SqlPhysicalConnectBrowse, AMissingDriverGivesAnEmptyListAndNoError) {
    TODBCConnection Odbc(nullptr);
    EXPECT_EQ(Odbc.BrowseConnect(nullptr, "Driver={No Such Driver 4711}"), "");

    TSQLPhysicalConnect Conn(
        [](const TDbConnectParams& P) { return std::make_unique<TScriptedDbConnection>(TDbScriptMode::Strict, P); });
    Conn.OdbcDriver = "No Such Driver 4711";
    EXPECT_EQ(Conn.ReadServerList(), "");
    EXPECT_EQ(Conn.ErrorMsg(), "");
    // the installed driver may not browse at all; whatever it answers, the read ends without an error
    Conn.OdbcDriver = TSQLPhysicalConnect::KDefaultOdbcDriver;
    Conn.ReadServerList();
    EXPECT_EQ(Conn.ErrorMsg(), "");
}

} // namespace
