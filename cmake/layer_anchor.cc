// Keeps every layer library non-empty while its modules are being added.
