-- Tarvolo's shared high-score lists for a class, on a PostgreSQL server
-- (version 11 or later).
--
-- Run it in the class's database (see "For a class" in README.md):
--     psql -v ON_ERROR_STOP=1 -d tarvolo -f scripts/highscore-server.sql
-- as a superuser, or as the owner of that database with the right to create
-- roles (CREATEROLE). Before PostgreSQL 15 the schema public belongs to the
-- superuser: there, run it as a superuser.
--
-- Running it again changes nothing; run over the lists of an earlier version
-- of this script, it brings them up to this one, keeping their rows.
--
-- It makes, in the schema public
--   - the three lists pickstates, pickall and picknames, each row with an
--     identity key (equal scores list the older row first), a name and a
--     time of at most 100 characters, and a score;
-- and the group roles of the class, named after it (by default after the
-- database; another name with -v class=7b):
--   - <class>_pupil: may connect to this database, read the lists and add
--     rows, giving only a name, a time and a score;
--   - <class>_teacher: may also erase a list;
--   - <class>_lists: owns the function that trims the lists (when a superuser
--     runs the script; otherwise the function belongs to whoever runs it).
-- Login roles are then made members of the pupils' or the teachers' group.
-- Nobody else may connect to the database, and nobody but its owner may
-- create objects or temporary tables in it.
--
-- Each list keeps its 17 best rows: adding a row waits for any other adder to
-- the same list to finish, then the rows beyond the 17th are removed in the
-- same transaction. Pupils therefore need no right to delete.

\set ON_ERROR_STOP on

\if :{?class}
\else
SELECT current_database() AS class \gset
\endif
\set pupils :class '_pupil'
\set teachers :class '_teacher'
\set keeper :class '_lists'

BEGIN;

SELECT set_config('tarvolo.pupils', :'pupils', true) AS pupils_set,
       set_config('tarvolo.teachers', :'teachers', true) AS teachers_set,
       set_config('tarvolo.keeper', :'keeper', true) AS keeper_set \gset

DO $$
DECLARE
    role text;
BEGIN
    FOREACH role IN ARRAY ARRAY[current_setting('tarvolo.pupils'), current_setting('tarvolo.teachers'),
                                current_setting('tarvolo.keeper')] LOOP
        IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = role) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', role);
        END IF;
    END LOOP;
    IF NOT pg_has_role(current_setting('tarvolo.teachers'), current_setting('tarvolo.pupils'), 'MEMBER') THEN
        EXECUTE format('GRANT %I TO %I', current_setting('tarvolo.pupils'), current_setting('tarvolo.teachers'));
    END IF;
END
$$;

-- Only the class connects; nobody makes tables of their own, temporary or not.
REVOKE CONNECT, TEMPORARY ON DATABASE :"DBNAME" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"DBNAME" TO :"pupils";
DO $$
BEGIN
    IF EXISTS (SELECT FROM pg_namespace n, aclexplode(coalesce(n.nspacl, acldefault('n', n.nspowner))) a
               WHERE n.nspname = 'public' AND a.grantee = 0 AND a.privilege_type = 'CREATE') THEN
        IF NOT pg_has_role((SELECT nspowner FROM pg_namespace WHERE nspname = 'public'), 'MEMBER') THEN
            RAISE EXCEPTION 'everybody may create objects in the schema public, and only its owner can change that'
                USING HINT = 'Run this script as a superuser.';
        END IF;
        REVOKE CREATE ON SCHEMA public FROM PUBLIC;
    END IF;
END
$$;

-- Before the rows of an INSERT are made: one adder at a time per list, until
-- its transaction ends. The key is the table's own object id.
CREATE OR REPLACE FUNCTION public.tarvolo_one_adder_at_a_time() RETURNS trigger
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
CREATE OR REPLACE FUNCTION public.tarvolo_keep_best_17() RETURNS trigger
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

REVOKE ALL ON FUNCTION public.tarvolo_one_adder_at_a_time(), public.tarvolo_keep_best_17() FROM PUBLIC;

DO $$
DECLARE
    list text;
    pupils text := current_setting('tarvolo.pupils');
    teachers text := current_setting('tarvolo.teachers');
    keeper text := current_setting('tarvolo.keeper');
BEGIN
    FOREACH list IN ARRAY ARRAY['pickstates', 'pickall', 'picknames'] LOOP
        EXECUTE format('CREATE TABLE IF NOT EXISTS public.%I (
                            id    bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
                            name  text    NOT NULL,
                            time  text    NOT NULL,
                            score integer NOT NULL)', list);
        -- Lists of an earlier version keep the rows they hold; new rows are checked.
        IF NOT EXISTS (SELECT FROM pg_constraint WHERE conrelid = format('public.%I', list)::regclass
                                                   AND conname = 'name_and_time_length') THEN
            EXECUTE format('ALTER TABLE public.%I ADD CONSTRAINT name_and_time_length
                                CHECK (char_length(name) <= 100 AND char_length(time) <= 100) NOT VALID', list);
        END IF;
        IF NOT EXISTS (SELECT FROM pg_trigger WHERE tgrelid = format('public.%I', list)::regclass
                                                AND tgname = 'one_adder_at_a_time') THEN
            EXECUTE format('CREATE TRIGGER one_adder_at_a_time BEFORE INSERT ON public.%I
                                FOR EACH STATEMENT EXECUTE FUNCTION public.tarvolo_one_adder_at_a_time()', list);
        END IF;
        IF NOT EXISTS (SELECT FROM pg_trigger WHERE tgrelid = format('public.%I', list)::regclass
                                                AND tgname = 'keep_best_17') THEN
            EXECUTE format('CREATE TRIGGER keep_best_17 AFTER INSERT ON public.%I
                                FOR EACH STATEMENT EXECUTE FUNCTION public.tarvolo_keep_best_17()', list);
        END IF;
        -- Rights from scratch: pupils insert only these three columns, never a key of their choosing.
        EXECUTE format('REVOKE ALL ON public.%I FROM PUBLIC, %I, %I, %I', list, pupils, teachers, keeper);
        EXECUTE format('GRANT SELECT ON public.%I TO %I', list, pupils);
        EXECUTE format('GRANT INSERT (name, time, score) ON public.%I TO %I', list, pupils);
        EXECUTE format('GRANT DELETE ON public.%I TO %I', list, teachers);
        EXECUTE format('GRANT SELECT, DELETE ON public.%I TO %I', list, keeper);
    END LOOP;
    -- The trimming runs with the rights of a role that can do nothing else.
    IF (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
        EXECUTE format('ALTER FUNCTION public.tarvolo_keep_best_17() OWNER TO %I', keeper);
    END IF;
END
$$;

COMMIT;
