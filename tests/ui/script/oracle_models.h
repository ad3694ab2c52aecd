#pragma once

// Oracle models for the script tab's tests, built in their own file: the Oracle model's enumerators and the
// project's share names.

class TSchema;

// An empty Oracle schema, or one with the table HR.ORDERS (ID NUMBER NOT NULL); the caller owns it.
TSchema* NewOracleSchema(bool WithOrders);
