-- kova-gateway state. Applied on every start; every statement is idempotent.
-- Dates: yyyyMMdd text in Taiwan time; instants: milliseconds since 1970 (UTC).

CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS counters (
    name TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
INSERT OR IGNORE INTO counters (name, value) VALUES ('order', 10000000), ('board', 0), ('reply', 0);

CREATE TABLE IF NOT EXISTS companies (
    bukrs TEXT PRIMARY KEY,
    name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS sales_orgs (
    vkorg TEXT PRIMARY KEY,
    bukrs TEXT NOT NULL REFERENCES companies(bukrs),
    name TEXT NOT NULL
);

-- The client sends the MD5 digest of the password; only a salted PBKDF2 of that
-- digest is kept (password_hash). password_md5 is left empty: databases made before
-- held the digest itself there, which is turned into a hash on start.
CREATE TABLE IF NOT EXISTS users (
    user_id TEXT PRIMARY KEY,
    user_name TEXT NOT NULL UNIQUE,
    password_md5 TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL DEFAULT '',
    display_name TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    gender TEXT NOT NULL DEFAULT '', -- 'F' or 'M'
    vkorg TEXT NOT NULL REFERENCES sales_orgs(vkorg)
);

CREATE TABLE IF NOT EXISTS customers (
    kunnr TEXT PRIMARY KEY,
    cust_id TEXT NOT NULL,
    name1 TEXT NOT NULL,
    name2 TEXT NOT NULL DEFAULT '',
    city1 TEXT NOT NULL DEFAULT '',
    stceg TEXT NOT NULL DEFAULT '',
    street TEXT NOT NULL DEFAULT '',
    tel_number TEXT NOT NULL DEFAULT '',
    tel_extens TEXT NOT NULL DEFAULT '',
    fax_number TEXT NOT NULL DEFAULT '',
    fax_extens TEXT NOT NULL DEFAULT '',
    loevm TEXT NOT NULL DEFAULT '',
    lzone TEXT NOT NULL DEFAULT '',
    bzirk TEXT NOT NULL DEFAULT '',
    bukrs TEXT NOT NULL,
    vkorg TEXT NOT NULL,
    vstel TEXT NOT NULL DEFAULT '',
    route TEXT NOT NULL DEFAULT '',
    credit_limit REAL NOT NULL DEFAULT 0,
    credit_base REAL NOT NULL DEFAULT 0 -- receivables from before the orders kept here
);

CREATE TABLE IF NOT EXISTS user_customers (
    user_id TEXT NOT NULL REFERENCES users(user_id),
    kunnr TEXT NOT NULL REFERENCES customers(kunnr),
    PRIMARY KEY (user_id, kunnr)
);
CREATE INDEX IF NOT EXISTS user_customers_kunnr ON user_customers(kunnr);

CREATE TABLE IF NOT EXISTS materials (
    matnr TEXT PRIMARY KEY,
    maktx TEXT NOT NULL,
    unit TEXT NOT NULL DEFAULT 'TO'
);

-- An empty bzirk/inco1/auart applies to all; the most specific row wins.
CREATE TABLE IF NOT EXISTS prices (
    id INTEGER PRIMARY KEY,
    vkorg TEXT NOT NULL,
    bzirk TEXT NOT NULL DEFAULT '',
    inco1 TEXT NOT NULL DEFAULT '',
    auart TEXT NOT NULL DEFAULT '',
    matnr TEXT NOT NULL REFERENCES materials(matnr),
    kbetr REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS prices_lookup ON prices(vkorg, matnr);

CREATE TABLE IF NOT EXISTS inco1 (
    inco1 TEXT PRIMARY KEY,
    bezei TEXT NOT NULL,
    sort INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS inco2 (
    inco2 TEXT PRIMARY KEY,
    bezei TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS transports (
    trans_id TEXT PRIMARY KEY,
    trans_name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS order_types (
    ot_code TEXT PRIMARY KEY,
    ot_name TEXT NOT NULL,
    order_type TEXT NOT NULL, -- '1': offered for normal orders
    bukrs TEXT NOT NULL,
    sort INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS shipping_points (
    tvstz_id TEXT PRIMARY KEY,
    vkorg TEXT NOT NULL,
    tvstz_name TEXT NOT NULL
);

-- Plants that deliver for a sales organisation, and the known routes: order lines
-- must name one of them.
CREATE TABLE IF NOT EXISTS plants (
    werks TEXT PRIMARY KEY,
    vkorg TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS routes (
    route TEXT PRIMARY KEY,
    name TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS notice_members (
    ngr_name TEXT NOT NULL, -- the sales organisation
    user_id TEXT NOT NULL,
    pernr TEXT NOT NULL DEFAULT '',
    nachn TEXT NOT NULL DEFAULT '',
    vorna TEXT NOT NULL DEFAULT '',
    tel_number TEXT NOT NULL DEFAULT '',
    tel_extens TEXT NOT NULL DEFAULT '',
    fax_number TEXT NOT NULL DEFAULT '',
    fax_extens TEXT NOT NULL DEFAULT '',
    mobile TEXT NOT NULL DEFAULT '',
    head_shot TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    gender TEXT NOT NULL DEFAULT '',
    type TEXT NOT NULL, -- '1': one of them must receive every notice mail
    sort INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ngr_name, user_id)
);

CREATE TABLE IF NOT EXISTS contracts (
    vbeln TEXT PRIMARY KEY,
    auart TEXT NOT NULL,
    auarth TEXT NOT NULL,
    vkorg TEXT NOT NULL,
    kunnr TEXT NOT NULL REFERENCES customers(kunnr),
    guebg TEXT NOT NULL, -- yyyyMMdd
    gueen TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS contracts_kunnr ON contracts(kunnr);

CREATE TABLE IF NOT EXISTS contract_items (
    vbeln TEXT NOT NULL REFERENCES contracts(vbeln),
    posnr TEXT NOT NULL,
    matnr TEXT NOT NULL REFERENCES materials(matnr),
    kbetr REAL NOT NULL,
    zmeng REAL NOT NULL, -- quantity still open on the contract
    inco1 TEXT NOT NULL DEFAULT '',
    inco2 TEXT NOT NULL DEFAULT '000',
    zterm TEXT NOT NULL DEFAULT '',
    werks TEXT NOT NULL DEFAULT '',
    vstel TEXT NOT NULL DEFAULT '',
    route TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (vbeln, posnr)
);

CREATE TABLE IF NOT EXISTS orders (
    vbeln TEXT PRIMARY KEY,
    order_seq TEXT UNIQUE, -- the client's line identity; a line is placed once
    root_seq TEXT NOT NULL DEFAULT '',
    user_id TEXT NOT NULL DEFAULT '',
    order_user_name TEXT NOT NULL DEFAULT '',
    kunnr TEXT NOT NULL REFERENCES customers(kunnr),
    vkorg TEXT NOT NULL,
    werks TEXT NOT NULL DEFAULT '',
    auart TEXT NOT NULL DEFAULT '',
    vgbel TEXT NOT NULL DEFAULT '',
    matnr TEXT NOT NULL,
    arktx TEXT NOT NULL,
    cmpre REAL NOT NULL,
    kwmeng REAL NOT NULL,
    fkimg REAL NOT NULL DEFAULT 0, -- delivered
    inco1 TEXT NOT NULL DEFAULT '',
    inco2 TEXT NOT NULL DEFAULT '',
    vstel TEXT NOT NULL DEFAULT '',
    route TEXT NOT NULL DEFAULT '',
    bstkd TEXT NOT NULL DEFAULT '',
    ysdd TEXT NOT NULL DEFAULT '',
    bzirk TEXT NOT NULL DEFAULT '',
    zterm TEXT NOT NULL DEFAULT '',
    created_ms INTEGER NOT NULL,
    audat TEXT NOT NULL -- yyyyMMdd, Taiwan date of created_ms
);
CREATE INDEX IF NOT EXISTS orders_kunnr_audat ON orders(kunnr, audat);
CREATE INDEX IF NOT EXISTS orders_audat ON orders(audat);
CREATE INDEX IF NOT EXISTS orders_created ON orders(created_ms);

CREATE TABLE IF NOT EXISTS deliveries (
    id INTEGER PRIMARY KEY,
    vbeln TEXT NOT NULL REFERENCES orders(vbeln),
    quantity REAL NOT NULL,
    delivered_ms INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS outbox (
    id INTEGER PRIMARY KEY,
    created_ms INTEGER NOT NULL,
    user_id TEXT NOT NULL,
    order_seq TEXT NOT NULL,
    ot_vbeln TEXT NOT NULL,
    recipients TEXT NOT NULL, -- JSON array of {"userId","mail"}
    subject TEXT NOT NULL,
    body TEXT NOT NULL,
    eml_file TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS push_devices (
    token TEXT PRIMARY KEY,
    user_account TEXT NOT NULL,
    os TEXT NOT NULL,
    registered_ms INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS push_notices (
    news_id INTEGER PRIMARY KEY,
    user_id TEXT NOT NULL DEFAULT '', -- '' for everybody
    title TEXT NOT NULL,
    content TEXT NOT NULL DEFAULT '',
    start_date TEXT NOT NULL DEFAULT '',
    end_date TEXT NOT NULL DEFAULT '',
    source_id TEXT NOT NULL DEFAULT '',
    upload_image TEXT NOT NULL DEFAULT '',
    type TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS boards (
    board_id TEXT PRIMARY KEY,
    board_name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    vkorg TEXT NOT NULL DEFAULT '', -- '' for everybody
    sort INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS board_messages (
    row_id INTEGER PRIMARY KEY,
    msg_id TEXT NOT NULL UNIQUE,
    board_id TEXT NOT NULL REFERENCES boards(board_id),
    user_id TEXT NOT NULL,
    content TEXT NOT NULL,
    photo TEXT NOT NULL DEFAULT '', -- file name under DATA/photos
    photo_w INTEGER NOT NULL DEFAULT 0,
    photo_h INTEGER NOT NULL DEFAULT 0,
    created_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS board_replies (
    row_id INTEGER PRIMARY KEY,
    remsg_id TEXT NOT NULL UNIQUE,
    msg_id TEXT NOT NULL REFERENCES board_messages(msg_id),
    user_id TEXT NOT NULL,
    content TEXT NOT NULL,
    photo TEXT NOT NULL DEFAULT '',
    photo_w INTEGER NOT NULL DEFAULT 0,
    photo_h INTEGER NOT NULL DEFAULT 0,
    created_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0
);

-- Databases made before the plants and routes tables: every sales organisation delivers from the
-- plant of its own code, and the routes of its customers and contracts are known.
INSERT OR IGNORE INTO plants (werks, vkorg) SELECT vkorg, vkorg FROM sales_orgs;
INSERT OR IGNORE INTO routes (route)
    SELECT route FROM customers WHERE route <> ''
    UNION SELECT route FROM contract_items WHERE route <> '';
