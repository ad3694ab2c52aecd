-- step tdNone/95

