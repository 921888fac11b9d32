-- Tarvolo's shared high-score lists for a class, on a PostgreSQL server.
--
-- Run once, as the owner of the class's database (see "For a class" in
-- README.md):
--     psql -v ON_ERROR_STOP=1 -d tarvolo -f scripts/highscore-server.sql
--
-- It makes
--   - the three lists pickstates, pickall and picknames, each row with an
--     identity key (equal scores list the older row first);
--   - the group role tarvolo_pupil: may read the lists and add rows;
--   - the group role tarvolo_teacher: may also erase a list.
-- Login roles are then made members of one of the two groups.
--
-- Each list keeps its 17 best rows: adding a row waits for any other adder to
-- the same list to finish, then the rows beyond the 17th are removed in the
-- same transaction. Pupils therefore need no right to delete.

\set ON_ERROR_STOP on

BEGIN;

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'tarvolo_pupil') THEN
        CREATE ROLE tarvolo_pupil NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'tarvolo_teacher') THEN
        CREATE ROLE tarvolo_teacher NOLOGIN;
    END IF;
END
$$;
GRANT tarvolo_pupil TO tarvolo_teacher;

-- Before the rows of an INSERT are made: one adder at a time per list, until
-- its transaction ends. The key is the table's own object id.
CREATE FUNCTION tarvolo_one_adder_at_a_time() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(TG_RELID::bigint);
    RETURN NULL;
END
$$;

-- After the rows are made: only the 17 best stay (equal scores: older first).
-- Runs with its owner's rights, so that adders need no right to delete.
CREATE FUNCTION tarvolo_keep_best_17() RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    EXECUTE format('DELETE FROM %I.%I WHERE id IN (SELECT id FROM %I.%I ORDER BY score DESC, id ASC OFFSET 17)',
                   TG_TABLE_SCHEMA, TG_TABLE_NAME, TG_TABLE_SCHEMA, TG_TABLE_NAME);
    RETURN NULL;
END
$$;

REVOKE ALL ON FUNCTION tarvolo_one_adder_at_a_time(), tarvolo_keep_best_17() FROM PUBLIC;

DO $$
DECLARE
    list text;
BEGIN
    FOREACH list IN ARRAY ARRAY['pickstates', 'pickall', 'picknames'] LOOP
        EXECUTE format('CREATE TABLE %I (
                            id    bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
                            name  text    NOT NULL,
                            time  text    NOT NULL,
                            score integer NOT NULL)', list);
        EXECUTE format('CREATE TRIGGER one_adder_at_a_time BEFORE INSERT ON %I
                            FOR EACH STATEMENT EXECUTE FUNCTION tarvolo_one_adder_at_a_time()', list);
        EXECUTE format('CREATE TRIGGER keep_best_17 AFTER INSERT ON %I
                            FOR EACH STATEMENT EXECUTE FUNCTION tarvolo_keep_best_17()', list);
        EXECUTE format('REVOKE ALL ON %I FROM PUBLIC', list);
        EXECUTE format('GRANT SELECT, INSERT ON %I TO tarvolo_pupil', list);
        EXECUTE format('GRANT DELETE ON %I TO tarvolo_teacher', list);
    END LOOP;
END
$$;

COMMIT;
