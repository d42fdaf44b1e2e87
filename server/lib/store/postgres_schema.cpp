/*
 * Creates or updates the PostgreSQL store in one transaction: the tables, two migrations of older
 * columns, the indexes, sixteen usage slots, and billora_save, which stores one upload per call.
 * Every step can run again on an existing database. Tables and indexes use IF NOT EXISTS, each
 * migration checks pg_attribute for its column first, and slot rows are inserted with ON CONFLICT
 * DO NOTHING. Older billora_save signatures are dropped before the current one is replaced. The
 * transaction-scoped advisory lock taken first makes servers that start at the same time run the
 * script one after another.
 */
#include "server/lib/store/postgres_schema.h"

namespace billora {
namespace {

// The same tables as the embedded store, plus the one-row counter of the
// bytes under the quota, which is what serialises the quota between the
// servers. Categories compare byte by byte, as in the embedded store,
// whatever the database's locale.
constexpr const char* kSchema = R"sql(
BEGIN;
SET LOCAL client_min_messages = warning;
SELECT pg_advisory_xact_lock(7358121968110452226);
CREATE TABLE IF NOT EXISTS submissions(
  id bigserial PRIMARY KEY,
  page text NOT NULL,
  kind text NOT NULL,
  email text NOT NULL,
  name text NOT NULL,
  message text NOT NULL,
  remote_address text NOT NULL,
  received_at text NOT NULL);
CREATE TABLE IF NOT EXISTS results(
  board text NOT NULL,
  upload_id text NOT NULL,
  writer text NOT NULL DEFAULT '',
  rank integer NOT NULL,
  submission_id bigint NOT NULL REFERENCES submissions(id),
  name text NOT NULL,
  category text COLLATE "C" NOT NULL,
  language text NOT NULL,
  keystrokes bigint,
  errors bigint,
  net_keystrokes bigint,
  speed bigint,
  minutes bigint,
  marks text NOT NULL,
  uploaded_at text NOT NULL,
  grade bigint,
  figures_check text NOT NULL DEFAULT '',
  stated_figures text NOT NULL DEFAULT '',
  PRIMARY KEY(board, upload_id, writer));
-- Results written before writers were told apart were keyed by board and
-- UploadId alone; their rows keep an empty writer.
DO $writer$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_attribute
                   WHERE attrelid = 'results'::regclass
                     AND attname = 'writer' AND NOT attisdropped) THEN
    ALTER TABLE results ADD COLUMN writer text NOT NULL DEFAULT '';
    ALTER TABLE results DROP CONSTRAINT results_pkey;
    ALTER TABLE results ADD PRIMARY KEY (board, upload_id, writer);
  END IF;
END
$writer$;
-- Results stored before the server evaluated uploads: their figures are as
-- the uploads stated them, a short upload's preliminary.
DO $check$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_attribute
                   WHERE attrelid = 'results'::regclass
                     AND attname = 'figures_check' AND NOT attisdropped) THEN
    ALTER TABLE results ADD COLUMN grade bigint;
    ALTER TABLE results ADD COLUMN figures_check text NOT NULL DEFAULT '';
    ALTER TABLE results ADD COLUMN stated_figures text NOT NULL DEFAULT '';
    UPDATE results SET figures_check =
        CASE WHEN rank = 1 THEN 'preliminary' ELSE 'unchecked' END;
  END IF;
END
$check$;
CREATE INDEX IF NOT EXISTS results_newest ON results(board, submission_id);
CREATE INDEX IF NOT EXISTS results_board_order ON results(board, category,
  net_keystrokes DESC NULLS LAST, errors ASC NULLS LAST, submission_id);
CREATE TABLE IF NOT EXISTS markers(
  contestant_id text PRIMARY KEY,
  text text NOT NULL,
  submission_id bigint NOT NULL REFERENCES submissions(id));
CREATE TABLE IF NOT EXISTS upload_digests(
  digest text PRIMARY KEY,
  submission_id bigint NOT NULL REFERENCES submissions(id)
    DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE IF NOT EXISTS usage(
  slot integer PRIMARY KEY,
  stored_bytes bigint NOT NULL);
INSERT INTO usage(slot, stored_bytes)
  SELECT 0, coalesce(sum(octet_length(email) + octet_length(name) +
                         octet_length(message)), 0)
    FROM submissions
  ON CONFLICT (slot) DO NOTHING;
INSERT INTO usage(slot, stored_bytes)
  SELECT slot, 0 FROM generate_series(1, 15) AS slot
  ON CONFLICT (slot) DO NOTHING;

-- The save functions of those servers, which keyed results without
-- writers, and then kept no check of the figures.
DROP FUNCTION IF EXISTS billora_save(text, text, text, text, text, text, text,
    text, bigint, text, text, integer, text, text, text, bigint, bigint,
    bigint, bigint, bigint, text, boolean, text, text, boolean);
DROP FUNCTION IF EXISTS billora_save(text, text, text, text, text, text, text,
    text, bigint, text, text, text, integer, text, text, text, bigint, bigint,
    bigint, bigint, bigint, text, boolean, text, text, boolean);

-- One round trip per upload. A result upload already stored (its digest)
-- answers the first submission's id and changes nothing; the digest row
-- goes in first, so that of two servers saving the same upload at once one
-- waits for the other and then answers its id.
--
-- The stored bytes are counted in 16 slots, each save adding to one slot
-- at random: one counter row would make every save wait for the previous
-- commit's log flush. Under a quota, a save holding its slot sees every
-- committed byte; at most 15 other saves of at most 1 MiB each are unseen,
-- so below that margin the save goes ahead. Nearer the quota the save is
-- exact: it takes every slot in order, waits for the saves in flight, and
-- compares the exact sum. (A save that only finds itself near the quota
-- once it holds its slot is rolled back, BQ002, and sent again exact.)
--
-- A results row stored before writers were told apart (an empty writer)
-- becomes the writer's own when it bears the writer's name: the name of
-- the package or, for a short upload, the name the writer is known by.
CREATE OR REPLACE FUNCTION billora_save(
    p_page text, p_kind text, p_email text, p_name text, p_message text,
    p_remote_address text, p_received_at text, p_digest text,
    p_quota bigint,
    r_board text, r_upload_id text, r_writer text, r_rank integer,
    r_name text,
    r_category text, r_language text, r_keystrokes bigint, r_errors bigint,
    r_net_keystrokes bigint, r_speed bigint, r_minutes bigint,
    r_marks text, r_replaces_same_rank boolean,
    r_grade bigint, r_figures_check text, r_stated_figures text,
    m_contestant_id text, m_text text, p_exact boolean)
  RETURNS bigint LANGUAGE plpgsql AS $save$
DECLARE
  new_id bigint;
  first_id bigint;
  added bigint := octet_length(p_email) + octet_length(p_name) +
                  octet_length(p_message);
  seen bigint;
  my_slot integer := floor(random() * 16)::integer;
  exact boolean := p_exact OR octet_length(p_email) + octet_length(p_name) +
                   octet_length(p_message) > 1048576;
BEGIN
  IF p_digest <> '' THEN
    SELECT submission_id INTO first_id FROM upload_digests
      WHERE digest = p_digest;
    IF FOUND THEN
      RETURN first_id;
    END IF;
  END IF;
  IF p_quota > 0 AND NOT exact THEN
    SELECT sum(stored_bytes) INTO seen FROM usage;
    exact := seen + added + 15 * 1048576 > p_quota;
  END IF;
  new_id := nextval(pg_get_serial_sequence('submissions', 'id'));
  IF p_digest <> '' THEN
    INSERT INTO upload_digests(digest, submission_id)
      VALUES (p_digest, new_id) ON CONFLICT (digest) DO NOTHING;
    IF NOT FOUND THEN
      SELECT submission_id INTO first_id FROM upload_digests
        WHERE digest = p_digest;
      RETURN first_id;
    END IF;
  END IF;
  INSERT INTO submissions(id, page, kind, email, name, message,
      remote_address, received_at)
    VALUES (new_id, p_page, p_kind, p_email, p_name, p_message,
      p_remote_address, p_received_at);
  IF r_board IS NOT NULL THEN
    IF r_writer <> '' THEN
      UPDATE results SET writer = r_writer
        WHERE board = r_board AND upload_id = r_upload_id AND writer = ''
          AND (name = r_name OR name = r_writer)
          AND NOT EXISTS (SELECT 1 FROM results AS mine
                            WHERE mine.board = r_board
                              AND mine.upload_id = r_upload_id
                              AND mine.writer = r_writer);
    END IF;
    INSERT INTO results AS old(board, upload_id, writer, rank, submission_id,
        name, category, language, keystrokes, errors, net_keystrokes, speed,
        minutes, marks, uploaded_at, grade, figures_check, stated_figures)
      VALUES (r_board, r_upload_id, r_writer, r_rank, new_id, r_name,
        r_category, r_language, r_keystrokes, r_errors, r_net_keystrokes,
        r_speed, r_minutes, r_marks, p_received_at, r_grade, r_figures_check,
        r_stated_figures)
    ON CONFLICT (board, upload_id, writer) DO UPDATE SET
        rank = excluded.rank, submission_id = excluded.submission_id,
        name = excluded.name, category = excluded.category,
        language = excluded.language, keystrokes = excluded.keystrokes,
        errors = excluded.errors, net_keystrokes = excluded.net_keystrokes,
        speed = excluded.speed, minutes = excluded.minutes,
        marks = excluded.marks, uploaded_at = excluded.uploaded_at,
        grade = excluded.grade, figures_check = excluded.figures_check,
        stated_figures = excluded.stated_figures
      WHERE excluded.rank > old.rank OR
          (r_replaces_same_rank AND excluded.rank = old.rank);
  END IF;
  IF m_contestant_id IS NOT NULL THEN
    -- The first confirmed upload is what counts.
    INSERT INTO markers(contestant_id, text, submission_id)
      VALUES (m_contestant_id, m_text, new_id)
      ON CONFLICT (contestant_id) DO NOTHING;
  END IF;
  IF p_quota <= 0 THEN
    UPDATE usage SET stored_bytes = stored_bytes + added
      WHERE slot = my_slot;
  ELSIF NOT exact THEN
    UPDATE usage SET stored_bytes = stored_bytes + added
      WHERE slot = my_slot;
    SELECT sum(stored_bytes) INTO seen FROM usage;
    IF seen + 15 * 1048576 > p_quota THEN
      RAISE EXCEPTION 'near the quota' USING ERRCODE = 'BQ002';
    END IF;
  ELSE
    PERFORM 1 FROM usage ORDER BY slot FOR UPDATE;
    SELECT sum(stored_bytes) INTO seen FROM usage;
    IF seen + added > p_quota THEN
      RAISE EXCEPTION 'the store''s quota is full' USING ERRCODE = 'BQ001';
    END IF;
    UPDATE usage SET stored_bytes = stored_bytes + added WHERE slot = 0;
  END IF;
  RETURN new_id;
END
$save$;
COMMIT;
)sql";

}  // namespace

// Succeeds with nothing, or fails with only the message of the statement that broke the script.
// The SQLSTATE and whether the connection was lost are not passed on.
Expected<void> CreatePostgresSchema(PostgresConnection& connection) {
  // In the billora_save that the script installs, a stored result row is replaced only by a higher
  // rank, or by an equal rank when r_replaces_same_rank is true. A rank 1 row gives way to a rank
  // 2 upload, but to another rank 1 upload only with that flag. A repeated digest returns the
  // first submission's id before anything is inserted, and an existing contestant's marker row is
  // never overwritten.
  PgError error;
  // PQexec sends the script as one string. The server runs its statements in order and stops at
  // the first failure, and because the script opens with BEGIN, nothing before that failure is
  // kept. The quota margin in billora_save works like this: with a 100 MiB quota, 80 MiB seen and
  // a 1 MiB upload, 80 + 1 + 15 = 96 MiB stays under the quota, and the save only adds to its
  // random slot. With 85 MiB seen the sum is 101 MiB, so the save locks all sixteen slots in order
  // and checks the exact total.
  if (connection.Execute(kSchema, error)) return {};
  // After a failure the session is left in an aborted transaction block, where the server refuses
  // every statement until the block ends, and Healthy would not count it idle. ROLLBACK ends the
  // block so the connection can be used again.
  PgError ignored;
  // Its own failure is not reported: when the connection is gone it fails too, and the script's
  // error is the one returned.
  connection.Execute("ROLLBACK", ignored);
  // The message is the server's primary message, or libpq's connection error when there was no
  // result to read it from.
  return Expected<void>::Failure(error.message);
}

}  // namespace billora
