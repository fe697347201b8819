// The user-interface maker units land here.
